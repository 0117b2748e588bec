/*
 * Tests drive the macro dialogs (add, edit, delete and rename) against a Macros store. They check
 * its parallel Names, Definitions and Accelerators lists once OK or Cancel has been pressed. Each
 * dialog gets the store through init, or through setKeywords for AddMacro, before it is shown, and
 * it fills its lists and fields from the store. ModalCatcher records the caption and text of any
 * message box that OK raises. When a box appears, the dialog stays open and the store is left
 * unchanged.
 */
#include "AddMacro.h"
#include "DeleteMacro.h"
#include "DesignFont.h"
#include "EditMacro.h"
#include "Macros.h"
#include "ModalCatcher.h"
#include "QStringPrinter.h"
#include "RenameMacro.h"
#include "WidgetDriving.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Macro i is named names[i], with the text "text i" and the accelerator "F" + name.
void storeOf(Macros& store, const QStringList& names) {
    for (const QString& name : names) {
        // i is read before insert, so {A, B, C} gives the texts "text 0" to "text 2" and the
        // accelerators FA, FB and FC; a non-empty store continues the numbering.
        const int i = int(store.Names.size());
        store.insert(name, QStringLiteral("text %1").arg(i), QStringLiteral("F") + name, i + 1);
    }
}

// As a mouse makes it: click, then the second press arrives as a double click.
void doubleClickRow(QListWidget* list, int row) {
    // Centre of the row in viewport coordinates, where the list takes its mouse events.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// A failed ASSERT here returns only from this helper; the calling test carries on.
void showReady(QWidget& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

} // namespace

TEST(AddMacroDialog, PositionOffersOneToCountPlusOneAndStartsAtTheEnd) {
    // 0 checks the empty store and 150 checks a large one; each time Position runs from 1 to count
    // + 1 and starts at count + 1.
    for (int count : {0, 3, 150}) {
        SCOPED_TRACE(count);
        Macros store;
        for (int i = 0; i < count; ++i)
            store.insert(QString::number(i), "t", "", i + 1);
        AddMacro dialog;
        dialog.setKeywords(&store);
        EXPECT_EQ(dialog.Position->minimum(), 1);
        EXPECT_EQ(dialog.Position->maximum(), count + 1);
        EXPECT_EQ(dialog.Position->value(), count + 1);
        EXPECT_EQ(rows(dialog.KeywordDisplay), store.Keywords);
        EXPECT_EQ(rows(dialog.MacroDisplay), store.Names);
    }
    // The size checks hold only at the first-start font.
    const DesignFont design; // the sizes are those of the first-start font
    AddMacro dialog;
    EXPECT_EQ(dialog.objectName(), "AddMacro");
    EXPECT_EQ(dialog.windowTitle(), "Add Macro");
    EXPECT_EQ(dialog.size(), QSize(600, 450));
    EXPECT_EQ(dialog.buttonOk->text(), "&OK");
    EXPECT_TRUE(dialog.buttonOk->shortcut().isEmpty());
    EXPECT_EQ(dialog.textLabel6->text(), "@TX@ cq cq de @CALLSIGN@ pse k @RX@");
}

TEST(AddMacroDialog, OkChecksNameTextAndAtCount) {
    struct Case {
        QString name;
        QString text;
        QString caption; // empty: accepted
        QString message;
    };
    // Only an empty name or text is refused, so whitespace passes; an odd number of @ is refused,
    // e.g. "@TX@ cq @RX" with three; text with no @ at all passes.
    const Case cases[] = {
        {"", "text", "Incomplete Macro Definition",
         "Name of Macro is missing \n Enter Name of Macro"},
        {"cq", "", "Incomplete Macro Definition",
         "Macrodefinition is missing \n Enter  Macrodefinition"},
        {"cq", "@TX@ cq @RX", "Error in Macro Definition",
         "Error in Macrodefinition. Incorrect number of @  \n Enter  Macrodefinition"},
        {"cq", "@TX@ cq @RX@", "", ""},
        {"cq", "no keyword", "", ""},
        {"  ", " ", "", ""},
    };
    Macros store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        AddMacro dialog;
        dialog.setKeywords(&store);
        showReady(dialog);
        dialog.MacroName->setText(c.name);
        dialog.MacroDefinition->setPlainText(c.text);
        ModalCatcher boxes;
        QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
        EXPECT_EQ(boxes.caption(), c.caption);
        EXPECT_EQ(boxes.text(), c.message);
        EXPECT_EQ(dialog.isVisible(), !c.caption.isEmpty());
        EXPECT_EQ(dialog.result(), c.caption.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        // The definition field is never rewritten, whether the macro is refused or accepted.
        EXPECT_EQ(dialog.MacroDefinition->toPlainText(), c.text);
    }
}

TEST(AddMacroDialog, DoubleClickedKeywordGoesInAtTheCursor) {
    Macros store;
    AddMacro dialog;
    dialog.setKeywords(&store);
    showReady(dialog);
    dialog.MacroDefinition->setPlainText("de  k");
    QTextCursor cursor = dialog.MacroDefinition->textCursor();
    // Position 3 lies between the two spaces of "de  k", so keyword 0 lands as "de " +
    // "@CALLSIGN@" + " k".
    cursor.setPosition(3);
    dialog.MacroDefinition->setTextCursor(cursor);
    doubleClickRow(dialog.KeywordDisplay, 0);
    EXPECT_EQ(dialog.MacroDefinition->toPlainText(), "de @CALLSIGN@ k");
}

TEST(EditMacroDialog, OkStoresTextAndAcceleratorOfTheChosenMacroOnly) {
    Macros store;
    storeOf(store, {"A", "B", "C"});
    EditMacro dialog;
    dialog.init(&store);
    showReady(dialog);
    EXPECT_EQ(dialog.windowTitle(), "EditMacro");
    // One blank entry comes before the three macros.
    ASSERT_EQ(dialog.SelectMacro->count(), 4);
    EXPECT_EQ(dialog.SelectMacro->itemText(0), " ");
    EXPECT_EQ(dialog.SelectMacro->currentIndex(), 0);
    // Position runs up to count - 1, here 2, so C, the third macro, is at 2.
    EXPECT_EQ(dialog.Position->maximum(), 2);
    EXPECT_EQ(rows(dialog.Keywords), store.Keywords);
    EXPECT_TRUE(dialog.Definition->toPlainText().isEmpty());

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(dialog.SelectMacro, Qt::Key_Down);
    EXPECT_EQ(dialog.Position->value(), 2);
    EXPECT_EQ(dialog.Definition->toPlainText(), "text 2");
    EXPECT_EQ(dialog.Accelerator->text(), "FC");
    dialog.Definition->setPlainText("odd @ count");
    // setPlainText leaves the cursor at the start, so keyword row 8 ends up before the text, as
    // "@TX@odd @ count".
    doubleClickRow(dialog.Keywords, 8);
    dialog.Accelerator->setText("Ctrl+3");
    // Only shown: OK ignores it, and C keeps its place in the store.
    dialog.Position->setValue(0); // shown only
    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(store.Names, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(store.Definitions, (QStringList{"text 0", "text 1", "@TX@odd @ count"}));
    // Only C's text and accelerator change; names and the other entries stay.
    EXPECT_EQ(store.Accelerators, (QStringList{"FA", "FB", "Ctrl+3"}));
}

TEST(EditMacroDialog, OkWithTheBlankEntryStoresNothingAndStaysOpen) {
    Macros store;
    storeOf(store, {"A", "B"});
    EditMacro dialog;
    dialog.init(&store);
    showReady(dialog);
    // Down then Up goes back to the blank entry, which does not clear the fields.
    QTest::keyClick(dialog.SelectMacro, Qt::Key_Down);
    QTest::keyClick(dialog.SelectMacro, Qt::Key_Up);
    // The fields keep the macro seen last.
    EXPECT_EQ(dialog.Definition->toPlainText(), "text 0");
    dialog.Definition->setPlainText("changed");
    ModalCatcher boxes;
    // OK on the blank entry raises an Error box, writes nothing and keeps the dialog open.
    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
    EXPECT_EQ(boxes.caption(), "Error");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(store.Definitions, (QStringList{"text 0", "text 1"}));
    QTest::mouseClick(dialog.buttonCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(store.Definitions, (QStringList{"text 0", "text 1"}));
}

TEST(DeleteMacroDialog, DeletesTheMovedMacrosByTheirPlace) {
    struct Case {
        const char* what;
        QStringList names;
        QList<int> moves;     // rows of the left list moved right, in turn
        QList<int> movesBack; // rows of the right list moved back
        QStringList leftRows;
        QStringList textsAfter;
    };
    // Moves use the rows current at each step: "all of them" takes row 2 from A, B, C, then row 0
    // twice. A macro moved back joins the end of the left list. Deletion goes by place, so of two
    // X entries only the second, text 2, goes.
    const Case cases[] = {
        {"middle one", {"A", "B", "C"}, {1}, {}, {"A", "C"}, {"text 0", "text 2"}},
        {"moved back goes to the end",
         {"A", "B", "C"},
         {1},
         {0},
         {"A", "C", "B"},
         {"text 0", "text 1", "text 2"}},
        {"second of two equal names", {"X", "Y", "X"}, {2}, {}, {"X", "Y"}, {"text 0", "text 1"}},
        {"nothing moved", {"A", "B"}, {}, {}, {"A", "B"}, {"text 0", "text 1"}},
        {"all of them", {"A", "B", "C"}, {2, 0, 0}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Macros store;
        storeOf(store, c.names);
        DeleteMacro dialog;
        dialog.init(&store);
        showReady(dialog);
        EXPECT_EQ(rows(dialog.MacroBox), c.names);
        for (int row : c.moves) {
            clickRow(dialog.MacroBox, row);
            QTest::mouseClick(dialog.Add, Qt::LeftButton);
        }
        for (int row : c.movesBack) {
            clickRow(dialog.Macrostodelete, row);
            QTest::mouseClick(dialog.Remove, Qt::LeftButton);
        }
        EXPECT_EQ(rows(dialog.MacroBox), c.leftRows);
        QTest::mouseClick(dialog.Ok, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(store.Definitions, c.textsAfter);
        // Names and accelerators must shrink together with definitions so the lists stay parallel.
        EXPECT_EQ(store.Names.size(), c.textsAfter.size());
        EXPECT_EQ(store.Accelerators.size(), c.textsAfter.size());
    }
}

TEST(DeleteMacroDialog, CancelDeletesNothing) {
    Macros store;
    storeOf(store, {"A", "B"});
    // The size check holds only at the first-start font.
    const DesignFont design; // the sizes are those of the first-start font
    DeleteMacro dialog;
    dialog.init(&store);
    showReady(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Delete Macro");
    EXPECT_EQ(dialog.size(), QSize(600, 400));
    clickRow(dialog.MacroBox, 0);
    QTest::mouseClick(dialog.Add, Qt::LeftButton);
    // Cancel drops the pending move; the store keeps both macros.
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(store.Names, (QStringList{"A", "B"}));
}

TEST(RenameMacroDialog, RenamesExactlyTheHighlightedMacro) {
    Macros store;
    storeOf(store, {"A", "B", "C"});
    RenameMacro dialog;
    dialog.init(&store);
    showReady(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Rename Macro");
    clickRow(dialog.MacroBox, 1);
    EXPECT_EQ(dialog.OldName->text(), "B");

    ModalCatcher boxes;
    // OK with an empty new name raises an Error box and leaves the dialog open.
    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
    EXPECT_EQ(boxes.caption(), "Error");
    EXPECT_EQ(boxes.text(), "New Name of Macro is missing. \n Enter new Name of  Macro");
    EXPECT_TRUE(dialog.isVisible());

    dialog.NewName->setText("Beta");
    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Only row 1's name changes; the definitions and accelerators stay with their places.
    EXPECT_EQ(store.Names, (QStringList{"A", "Beta", "C"}));
    EXPECT_EQ(store.Definitions, (QStringList{"text 0", "text 1", "text 2"}));
    EXPECT_EQ(store.Accelerators, (QStringList{"FA", "FB", "FC"}));
}

TEST(RenameMacroDialog, NoMacroChosenWritesNoName) {
    Macros store;
    storeOf(store, {"A"});
    RenameMacro dialog;
    dialog.init(&store);
    showReady(dialog);
    // With no current row, OK must refuse even though a new name is filled in.
    dialog.MacroBox->setCurrentRow(-1);
    dialog.NewName->setText("New");
    ModalCatcher boxes;
    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
    EXPECT_EQ(boxes.caption(), "Error");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(store.Names, (QStringList{"A"}));
}
