/*
 * Drives the two channel dialogs with real clicks and keys: AddRxWindow, which proposes a new
 * receive channel, and ModeMenu, which changes a channel's mode and its RTTY options. Both show
 * the same mode list, and in every test the row index equals the mode constant, so a mode value
 * can be clicked or compared as a row. The fixture resets the global settings before and after
 * each test, because AddRxWindow derives its proposed title from settings.NumberOfRxChannels.
 */
#include "AddRxWindow.h"
#include "ModeMenu.h"
#include "Parameter.h"
#include "WidgetDriving.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reports whether the RTTY options are shown by counting how many of the four widgets are visible.
// Any count but 0 or 4 fails the expectation and returns false, so a half-shown group never passes
// as shown.
bool optionsShown(const ModeMenu& m) {
    const QWidget* options[] = {m.Parity, m.Spacing, m.Reverse, m.Stopbits};
    int shown = 0;
    for (const QWidget* w : options)
        shown += w->isVisible() ? 1 : 0;
    EXPECT_TRUE(shown == 0 || shown == 4) << "options shown together or not at all";
    return shown == 4;
}

// This order lets BPSK through RTTY2 index the rows directly.
const QStringList ModeRowTexts{"BPSK", "QPSK", "RTTY", "MFSK16", "RTTY2"};

class ChannelDialogs : public testing::Test {
protected:
    void SetUp() override { settings = Parameter(); }
    void TearDown() override { settings = Parameter(); }
};

} // namespace

TEST_F(ChannelDialogs, NewChannelDialogProposesNextTitleBpskAnd1000Hz) {
    // With three channels present, the next title is "Rx 4".
    settings.NumberOfRxChannels = 3;
    AddRxWindow dialog;
    EXPECT_EQ(dialog.objectName(), "AddRxWindow");
    EXPECT_EQ(dialog.windowTitle(), "Add another RxWIndow");
    EXPECT_EQ(dialog.TitleText->text(), "Rx 4");
    EXPECT_EQ(rows(dialog.RxMode), ModeRowTexts);
    EXPECT_EQ(dialog.RxMode->currentRow(), 0);
    EXPECT_EQ(dialog.Frequency->value(), 1000);
    EXPECT_EQ(dialog.Frequency->suffix(), "Hz");
    EXPECT_EQ(dialog.RxFrequency->text(), "Rx Frequency");
    // The spin box clamps to its range: 100 rises to 300 and 4000 falls to 2500.
    dialog.Frequency->setValue(100);
    EXPECT_EQ(dialog.Frequency->value(), 300);
    dialog.Frequency->setValue(4000);
    EXPECT_EQ(dialog.Frequency->value(), 2500);
}

TEST_F(ChannelDialogs, NewChannelDialogTakesTypedValuesAndReturnDoesNotAccept) {
    AddRxWindow dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.TitleText->setFocus();
    dialog.TitleText->selectAll();
    QTest::keyClicks(dialog.TitleText, QStringLiteral("Beacon"));
    // Return in the title edit leaves the dialog open, so a channel is only added through OK.
    QTest::keyClick(dialog.TitleText, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "neither button is the default one";

    clickRow(dialog.RxMode, MFSK16);
    dialog.Frequency->setFocus();
    dialog.Frequency->selectAll();
    QTest::keyClicks(dialog.Frequency, QStringLiteral("1500"));
    // The dialog keeps the values after OK, so the caller reads title, row and frequency from its
    // widgets once exec returns.
    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.TitleText->text(), "Beacon");
    EXPECT_EQ(dialog.RxMode->currentRow(), MFSK16);
    EXPECT_EQ(dialog.Frequency->value(), 1500);
}

TEST_F(ChannelDialogs, CancelRejectsEitherDialog) {
    AddRxWindow add;
    add.show();
    QTest::mouseClick(add.buttonCancel, Qt::LeftButton);
    EXPECT_EQ(add.result(), QDialog::Rejected);
    EXPECT_FALSE(add.isVisible());

    ModeMenu mode(BPSK);
    mode.show();
    QTest::mouseClick(mode.buttonCancel, Qt::LeftButton);
    EXPECT_EQ(mode.result(), QDialog::Rejected);
    EXPECT_FALSE(mode.isVisible());
}

TEST_F(ChannelDialogs, ModeDialogShowsRttyOptionsOnlyForTheRttyModes) {
    // For each starting mode, the preselected row and the option visibility must match it. The
    // options must then follow the current row both on clicks and on the Down key: Down from QPSK,
    // row 1, lands on RTTY, row 2.
    for (int active : {BPSK, QPSK, RTTY, MFSK16, RTTY2}) {
        SCOPED_TRACE(active);
        ModeMenu dialog(active);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Change Rx Mode");
        EXPECT_EQ(rows(dialog.RxMode), ModeRowTexts);
        EXPECT_EQ(dialog.RxMode->currentRow(), active);
        EXPECT_TRUE(dialog.RxMode->item(active)->isSelected());
        EXPECT_EQ(optionsShown(dialog), active == RTTY || active == RTTY2);

        clickRow(dialog.RxMode, RTTY2);
        EXPECT_TRUE(optionsShown(dialog));
        clickRow(dialog.RxMode, QPSK);
        EXPECT_FALSE(optionsShown(dialog));
        QTest::keyClick(dialog.RxMode, Qt::Key_Down);
        EXPECT_EQ(dialog.RxMode->currentRow(), RTTY);
        EXPECT_TRUE(optionsShown(dialog));
    }
}

TEST_F(ChannelDialogs, ModeDialogOutsideTheModesShowsNoRowAndNoOptions) {
    // A mode that has no row leaves the list with no current row (-1), and the options stay
    // hidden.
    ModeMenu dialog(7);
    dialog.show();
    EXPECT_EQ(dialog.RxMode->currentRow(), -1);
    EXPECT_FALSE(optionsShown(dialog));
}

TEST_F(ChannelDialogs, ModeDialogKeepsItsBuiltInOptionsWithoutAChannelRecord) {
    // Without setParameter these are the dialog's defaults, and the radios agree: parity 0 is None
    // and stopbits 1 is Onepoint5.
    ModeMenu dialog(RTTY);
    const ExtraParameter p = dialog.getParameter();
    EXPECT_EQ(p.reverse, 1);
    EXPECT_EQ(p.parity, 0);
    EXPECT_EQ(p.spacing, 170);
    EXPECT_EQ(p.stopbits, 1);
    EXPECT_TRUE(dialog.Reverse->isChecked());
    EXPECT_TRUE(dialog.None->isChecked());
    EXPECT_TRUE(dialog.Onepoint5->isChecked());
    EXPECT_EQ(dialog.RTTYSpacing->text(), "170 Hz");
}

TEST_F(ChannelDialogs, ModeDialogShowsAndReturnsAChannelRecord) {
    ModeMenu dialog(RTTY);
    dialog.show();
    // Reverse 0 unchecks Reverse, the parity and stop-bit ids 2 select Even and Two, and 85 lands
    // in the spin box.
    dialog.setParameter(ExtraParameter{0, 2, 85, 2});
    EXPECT_TRUE(dialog.Two->isChecked());
    EXPECT_TRUE(dialog.Even->isChecked());
    EXPECT_FALSE(dialog.Reverse->isChecked());
    EXPECT_EQ(dialog.RTTYSpacing->value(), 85);

    // Ids without a button leave the group as it was; the spin box keeps its range.
    dialog.setParameter(ExtraParameter{1, 5, 1200, 5});
    EXPECT_TRUE(dialog.Two->isChecked());
    EXPECT_TRUE(dialog.Even->isChecked());
    // 1200 is clamped to the spin box maximum of 999, while id 5 matches no button.
    EXPECT_EQ(dialog.RTTYSpacing->value(), 999);

    clickRadio(dialog.Odd);
    clickRadio(dialog.One);
    clickRadio(dialog.Reverse);
    EXPECT_FALSE(dialog.Reverse->isChecked()) << "the lone radio turns over on each click";
    // A second click checks it again; with Odd as parity 1 and One as stop bits 0, this gives the
    // expected record.
    clickRadio(dialog.Reverse);
    const ExtraParameter p = dialog.getParameter();
    EXPECT_EQ(p.reverse, 1);
    EXPECT_EQ(p.parity, 1);
    EXPECT_EQ(p.spacing, 999);
    EXPECT_EQ(p.stopbits, 0);
}

TEST_F(ChannelDialogs, ReturnAcceptsTheModeDialog) {
    ModeMenu dialog(BPSK);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    clickRow(dialog.RxMode, RTTY);
    // Return in the list accepts ModeMenu, unlike Return in AddRxWindow's title edit.
    QTest::keyClick(dialog.RxMode, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.RxMode->currentRow(), RTTY);
}
