#include "AddMacro.h"
#include "DeleteMacro.h"
#include "Kestro.h"
#include "Macros.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "TempHome.h"
#include "WidgetDriving.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

class Window : public Kestro {
public:
    using Kestro::addMacro;
    using Kestro::deleteMacro;
    using Kestro::editMacro;
    using Kestro::renameMacro;
};

class MacroCommands : public testing::Test {
protected:
    void SetUp() override { settings = Parameter(); }
    void TearDown() override { settings = Parameter(); }

    TempHome Home;
};

} // namespace

TEST_F(MacroCommands, StoreStartsEmptyAndOnlyAddOpensWithoutMacros) {
    Window w;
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

TEST_F(MacroCommands, AcceptedAddGoesToItsPosition) {
    Window w;
    Macros* store = w.macroStore();
    store->insert("A", "a", "", 1);
    store->insert("B", "b", "", 2);
    whenShown<AddMacro>([](AddMacro* d) {
        EXPECT_EQ(d->Position->value(), 3);
        d->MacroName->setText("First");
        d->MacroDefinition->setPlainText("@TX@ cq @RX@");
        d->Accelerator->setText("F2");
        d->Position->setValue(1);
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    w.addMacro();
    EXPECT_EQ(store->Names, (QStringList{"First", "A", "B"}));
    EXPECT_EQ(store->Definitions.first(), "@TX@ cq @RX@");
    EXPECT_EQ(store->Accelerators.first(), "F2");
}

TEST_F(MacroCommands, AcceptedDeleteRemovesTheChosenMacro) {
    Window w;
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
