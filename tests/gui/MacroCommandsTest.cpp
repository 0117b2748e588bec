// The macro commands of the main window, and macros sent through its transmitter.
#include "AddMacro.h"
#include "CRxChannel.h"
#include "ConfigFile.h"
#include "DeleteMacro.h"
#include "MacroWindow.h"
#include "Macros.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "TextDemo.h"
#include "ToolOptions.h"
#include "ToolTestSupport.h"
#include "TransmitWindow.h"
#include "WidgetDriving.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Makes Kestro's protected macro commands public so tests can call them without menus.
class Station : public Window {
public:
    using Kestro::addMacro;
    using Kestro::deleteMacro;
    using Kestro::editMacro;
    using Kestro::renameMacro;

    // Looks the panel up by object name and returns null if no child has it.
    MacroWindow* panel() { return findChild<MacroWindow*>("MacroBox"); }

    // Through the add dialog, as the operator does it: the panel is rebuilt after it.
    void add(const QString& name, const QString& text, const QString& key, int position) {
        // The handler is registered before addMacro shows the dialog. It fills every field and
        // clicks OK, so the call returns with the macro added.
        whenShown<AddMacro>([=](AddMacro* d) {
            d->MacroName->setText(name);
            d->MacroDefinition->setPlainText(text);
            d->Accelerator->setText(key);
            d->Position->setValue(position);
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        addMacro();
    }
};

// Fixes the callsign so that @CALLSIGN@ expansions in sent text can be checked.
class MacroCommands : public TextDemo {
protected:
    void SetUp() override {
        TextDemo::SetUp();
        settings.Callsign = QStringLiteral("DL1ABC");
    }

    // Demo.out read back through the text demo source into our BPSK demodulator.
    QString demoOutText() {
        // Appends 4096 silent samples after the recorded transmission before decoding.
        std::vector<double> samples = demoOut();
        samples.resize(samples.size() + 4096, 0.0);
        ToolOptions options;
        options.mode = QStringLiteral("BPSK");
        // The samples are decoded in BPSK mode.
        return receive(options, samples);
    }
};

} // namespace

// With an empty store, edit, delete and rename open no dialog. Add opens its dialog, which the
// catcher closes without accepting, so nothing is stored.
TEST_F(MacroCommands, StoreStartsEmptyAndOnlyAddOpensWithoutMacros) {
    Station w;
    ASSERT_NE(w.macroStore(), nullptr);
    EXPECT_TRUE(w.macroStore()->Names.isEmpty());
    ModalCatcher dialogs;
    w.editMacro();
    w.deleteMacro();
    w.renameMacro();
    EXPECT_EQ(dialogs.count(), 0);
    w.addMacro();
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.caption(), "Add Macro");
    EXPECT_TRUE(w.macroStore()->Names.isEmpty());
}

// Positions count from 1. Adding First at 1 moves A and B down. A button shows its accelerator in
// parentheses, and the top button sits 5 pixels from the panel's top.
TEST_F(MacroCommands, AcceptedAddGoesToItsPositionAndItsButtonStandsThere) {
    Station w;
    w.show();
    w.add("A", "a", "", 1);
    w.add("B", "b", "", 2);
    ASSERT_EQ(w.panel()->buttonCount(), 2);
    w.add("First", "@TX@ cq @RX@", "F2", 1);
    Macros* store = w.macroStore();
    EXPECT_EQ(store->Names, (QStringList{"First", "A", "B"}));
    EXPECT_EQ(store->Definitions.first(), "@TX@ cq @RX@");
    EXPECT_EQ(store->Accelerators.first(), "F2");
    ASSERT_EQ(w.panel()->buttonCount(), 3);
    EXPECT_EQ(w.panel()->button(0)->text(), "First (F2)");
    EXPECT_EQ(w.panel()->button(2)->text(), "B");
    EXPECT_EQ(w.panel()->button(0)->y(), 5);
}

// Fills all three lists directly, and equally, up to ConfigFile::MaxMacros entries. At that size
// add shows a warning instead of its dialog and stores nothing.
TEST_F(MacroCommands, AddIsRefusedOnceTheStoreHoldsAsManyAsTheSettingsFileKeeps) {
    Station w;
    Macros* store = w.macroStore();
    for (qsizetype i = 0; i < ConfigFile::MaxMacros; ++i) {
        store->Names << QString::number(i);
        store->Definitions << QStringLiteral("text");
        store->Accelerators << QString();
    }
    ModalCatcher dialogs;
    w.addMacro();
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.caption(), "Warning");
    EXPECT_TRUE(dialogs.text().contains("1000 macros")) << dialogs.text().toStdString();
    EXPECT_EQ(store->Names.size(), ConfigFile::MaxMacros);
    // One fewer, and the add dialog opens as before.
    store->Names.removeLast();
    // All three lists are shortened together so their indexes stay aligned.
    store->Definitions.removeLast();
    store->Accelerators.removeLast();
    w.addMacro();
    EXPECT_EQ(dialogs.count(), 2);
    EXPECT_EQ(dialogs.caption(), "Add Macro");
}

// At 1000 by 300 the panel spans y 6 to 294 (300 minus 6 on each side) and x 746 to 995.
TEST_F(MacroCommands, MacroPanelSitsBesideTheFormInTheControlPanel) {
    Station w;
    w.show();
    auto* control = w.findChild<QWidget*>("Control");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(w.panel()->parentWidget(), control);
    control->resize(1000, 300);
    EXPECT_EQ(w.panel()->geometry(), QRect(746, 6, 249, 288));
}

// Position 9 lies past the end, so the three inserts append in order. The result X, Y with
// definitions X, Y shows that the chosen row 2, the second X, was deleted rather than the first
// match by name.
TEST_F(MacroCommands, AcceptedDeleteRemovesTheChosenMacro) {
    Station w;
    Macros* store = w.macroStore();
    for (const char* name : {"X", "Y", "X"})
        store->insert(name, name, "", 9);
    store->Definitions[2] = "second X";
    whenShown<DeleteMacro>([](DeleteMacro* d) {
        d->MacroBox->item(2)->setSelected(true);
        QTest::mouseClick(d->Add, Qt::LeftButton);
        QTest::mouseClick(d->Ok, Qt::LeftButton);
    });
    w.deleteMacro();
    EXPECT_EQ(store->Names, (QStringList{"X", "Y"}));
    EXPECT_EQ(store->Definitions, (QStringList{"X", "Y"}));
}

// The macro is expanded when it is sent. After the callsign changes, the same key sends F5XYZ.
TEST_F(MacroCommands, MacroButtonAndItsKeySendTheMacroIntoDemoOut) {
    Station w;
    w.show();
    w.add("CQ", "@TX@ cq cq de @CALLSIGN@ pse k @RX@", "F3", 1);
    ASSERT_EQ(w.panel()->button(0)->text(), "CQ (F3)");
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);

    QTest::mouseClick(w.panel()->button(0), Qt::LeftButton);
    EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
    w.finish();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);
    EXPECT_TRUE(demoOutText().endsWith(" cq cq de DL1ABC pse k ")) << demoOutText().toStdString();

    // The key: the button's click follows its short press animation.
    settings.Callsign = QStringLiteral("F5XYZ");
    // The window must be active before F3 can reach its shortcut.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F3);
    // The key causes a delayed animated click, so the state is polled rather than checked at once.
    QTRY_COMPARE(w.state(), STATUS_TRANSMITTING);
    w.finish();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);
    EXPECT_TRUE(demoOutText().endsWith(" cq cq de F5XYZ pse k ")) << demoOutText().toStdString();
}

// The 1005-character macro is too long to send at once, so the click waits while transmit ticks
// drain it. The zero-delay timer runs the deletion from inside that wait.
TEST_F(MacroCommands, DeletingThePressedMacroWhileItWaitsForRoom) {
    ProbeSink::Log log;
    Station w;
    w.probe = &log;
    w.show();
    const QString es(1005, QLatin1Char('e'));
    w.add("long", "@TX@" + es + "@RX@", "F4", 1);
    w.add("short", "short", "", 2);
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);

    // While the text waits for room, the transmit ticks drain it and the operator deletes
    // the very macro whose button is still inside its click.
    QTimer::singleShot(0, [&w] {
        whenShown<DeleteMacro>([](DeleteMacro* d) {
            clickRow(d->MacroBox, 0);
            QTest::mouseClick(d->Add, Qt::LeftButton);
            QTest::mouseClick(d->Ok, Qt::LeftButton);
        });
        w.deleteMacro();
    });
    QPointer<QPushButton> pressed = w.panel()->button(0);
    QTest::mouseClick(pressed, Qt::LeftButton);
    // Widgets scheduled for deferred deletion are destroyed only when DeferredDelete events are
    // delivered. Delivering them here lets the guarded pointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pressed.isNull());
    EXPECT_EQ(w.macroStore()->Names, QStringList{"short"});
    ASSERT_EQ(w.panel()->buttonCount(), 1);
    EXPECT_EQ(w.panel()->button(0)->text(), "short");

    w.finish();
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
    // The long text still reaches the pane even though its button was deleted during the click.
    EXPECT_TRUE(paneText(settings.ActiveChannel).contains(es));
}
