/*
 * Tests the transmit panel widgets on their own. A CTxWindow over a buffer that the fixture owns
 * is checked for typed, pasted, wrapped and erased codes by draining the buffer. CLedButton is
 * checked for caption, lamp colour and signals in each status. CTxDisplay is checked for how it
 * places its children.
 */
#include "CLedButton.h"
#include "CTxBuffer.h"
#include "CTxDisplay.h"
#include "CTxFunctions.h"
#include "CTxWindow.h"
#include "FrequencySelect.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The entry over a buffer of its own; codes() drains what was queued.
class Entry : public testing::Test {
protected:
    // buffer is declared before window, so it is built first and destroyed after the window that
    // points at it.
    Entry() : window(nullptr, "TxWindow") {
        window.setTxBuffer(&buffer);
        window.resize(400, 90);
        window.show();
    }
    std::vector<int> codes() {
        std::vector<int> out;
        // Reads until TX_EMPTY, so codes() also leaves the buffer empty.
        for (int c = buffer.getTxChar(); c != TX_EMPTY; c = buffer.getTxChar())
            out.push_back(c);
        return out;
    }
    QString line(int n) const {
        // The three lines are found by object name; n must be 0, 1 or 2.
        static const char* const names[] = {"Zeile1", "Zeile2", "Zeile3"};
        return window.findChild<QLineEdit*>(names[n])->text();
    }
    void type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClicks(&window, text, modifiers);
    }

    CTxBuffer buffer;
    CTxWindow window;
};

std::vector<int> latin1(const QByteArray& text) {
    return std::vector<int>(text.begin(), text.end());
}

} // namespace

TEST_F(Entry, LettersTakeTheirCaseFromShiftAloneAndCapsLockChangesNothing) {
    // Typing "Ab" without Shift gives "ab"; Caps Lock, Left and Escape queue nothing.
    type("Ab");
    QTest::keyClick(&window, Qt::Key_C, Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_D, Qt::ShiftModifier | Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_CapsLock);
    QTest::keyClick(&window, Qt::Key_Left);
    QTest::keyClick(&window, Qt::Key_Escape);
    type("1!");
    EXPECT_EQ(codes(), latin1("abCd1!"));
    EXPECT_EQ(line(0), "abCd1!");
}

TEST_F(Entry, The81stCharacterStartsTheNextLineAfterALineEnd) {
    // Eighty characters fill a line; the 81st queues a line end (10) before itself and starts the
    // next line.
    type(QString(80, 'x'));
    type("y");
    std::vector<int> expected(80, 'x');
    expected.push_back(10);
    expected.push_back('y');
    EXPECT_EQ(codes(), expected);
    EXPECT_EQ(line(0), QString(80, 'x'));
    EXPECT_EQ(line(1), "y");
    EXPECT_EQ(window.currentLine(), 1);
    EXPECT_EQ(window.column(), 1);
}

TEST_F(Entry, ReturnOnTheBottomLineScrollsAndBackspaceTakesBackTheLastCode) {
    // The third Return scrolls: "one" leaves the display, but its codes stay queued.
    for (const char* text : {"one", "two", "three"}) {
        type(text);
        QTest::keyClick(&window, Qt::Key_Return);
    }
    EXPECT_EQ(line(0), "two");
    EXPECT_EQ(line(1), "three");
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(window.currentLine(), 2);
    // On the empty line nothing is shown to remove; the queued line end goes.
    QTest::keyClick(&window, Qt::Key_Backspace);
    type("ab");
    QTest::keyClick(&window, Qt::Key_Backspace);
    EXPECT_EQ(line(2), "a");
    EXPECT_EQ(window.column(), 1);
    EXPECT_EQ(codes(), latin1("one\ntwo\nthreea"));
}

TEST_F(Entry, PasteQueuesLatin1CodesWithoutCaseMappingAndOthersAsZero) {
    QApplication::clipboard()->setText(QString::fromUtf8("Ab\u00e9\u20ac"));
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_X, Qt::ControlModifier);
    // Pasted 'A' keeps code 65, é keeps its Latin-1 code 233, and € lies outside Latin-1 and
    // queues 0; Ctrl+X queues nothing.
    EXPECT_EQ(codes(), (std::vector<int>{65, 98, 233, 0}));
    EXPECT_EQ(line(0).left(3), QString::fromUtf8("Ab\u00e9"));
}

TEST_F(Entry, AFullBufferTakesNoKeyAndAPasteShowsOnlyWhatFitted) {
    // This leaves room for exactly two codes, so the paste shows only "wx" and the later key and
    // Return are refused.
    for (int i = 0; i < CTxBuffer::Size - 2; ++i)
        buffer.insert('q');
    QApplication::clipboard()->setText("wxyz");
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line(0), "wx");
    type("k");
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(line(0), "wx");
    EXPECT_EQ(window.currentLine(), 0);
    EXPECT_EQ(buffer.count(), CTxBuffer::Size);
}

TEST_F(Entry, ClearEmptiesLinesAndBufferAndAClickKeepsTheCurrentLine) {
    type("abc");
    QTest::keyClick(&window, Qt::Key_Return);
    type("de");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The lines let clicks through to the entry: a click at the start of a line.
    QLineEdit* first = window.findChild<QLineEdit*>("Zeile1");
    QLineEdit* second = window.findChild<QLineEdit*>("Zeile2");
    // No child is found at the line's centre, so clicks pass through the lines to the entry.
    EXPECT_EQ(window.childAt(first->geometry().center()), nullptr);
    QTest::mouseClick(&window, Qt::LeftButton, {}, first->geometry().topLeft() + QPoint(1, 5));
    EXPECT_EQ(window.currentLine(), 1);
    second->setCursorPosition(0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, second->geometry().topLeft() + QPoint(1, 5));
    // A click on the current line puts the cursor back at its end, after the two characters of
    // "de".
    EXPECT_EQ(second->cursorPosition(), 2);
    EXPECT_TRUE(window.hasFocus());
    window.findChild<QPushButton*>("Clear")->click();
    EXPECT_EQ(line(0) + line(1) + line(2), "");
    EXPECT_EQ(window.currentLine(), 0);
    EXPECT_EQ(buffer.count(), 0);
}

TEST_F(Entry, PlacesLinesAndClearButtonByPercentages) {
    window.resize(500, 100);
    // h1 1, h3 3, row (100 - 6 - 1) / 4 = 23, m 5
    EXPECT_EQ(window.findChild<QLineEdit*>("Zeile1")->geometry(), QRect(5, 3, 490, 23));
    // The third row starts at 3 + 2 * 23 = 49.
    EXPECT_EQ(window.findChild<QLineEdit*>("Zeile3")->geometry(), QRect(5, 49, 490, 23));
    // The button sits under the rows at 49 + 23 + 1 = 73, against the right edge: 500 - 100 = 400.
    EXPECT_EQ(window.findChild<QPushButton*>("Clear")->geometry(), QRect(400, 73, 100, 23));
    EXPECT_EQ(window.findChild<QPushButton*>("Clear")->text(), "Clear");
}

TEST(RxTxButton, CaptionLampAndSignalFollowTheStatus) {
    struct Case {
        BUTTONSTATUS status;
        const char* caption;
        QColor lamp; // invalid: none
        bool emitsTx;
    };
    const Case cases[] = {
        {STATUS_IDLE, "RX", QColor(), false},
        {STATUS_TRANSMITTING, "RX", Qt::red, false},
        {STATUS_RECEIVING, "TX", Qt::green, true},
    };
    CLedButton button(nullptr, "RXTX");
    button.resize(80, 40);
    button.show();
    // The pixel is read with no status set, so the later checks can tell a lamp from the plain
    // face.
    const QColor face = button.grab().toImage().pixelColor(11, 11);
    QSignalSpy rx(&button, &CLedButton::startRx);
    QSignalSpy tx(&button, &CLedButton::startTx);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        button.setStatus(c.status);
        EXPECT_EQ(button.getstatus(), c.status);
        EXPECT_EQ(button.text(), c.caption);
        const QColor centre = button.grab().toImage().pixelColor(11, 11);
        EXPECT_EQ(centre, c.lamp.isValid() ? c.lamp : face);
        rx.clear();
        tx.clear();
        QTest::mouseClick(&button, Qt::LeftButton);
        // Only a receiving button emits startTx; idle and transmitting buttons emit startRx.
        EXPECT_EQ(tx.count(), c.emitsTx ? 1 : 0);
        EXPECT_EQ(rx.count(), c.emitsTx ? 0 : 1);
    }
}

TEST(TxPanel, HoldsNetSelectorButtonAndEntryPlacedByPercentages) {
    CTxDisplay panel(nullptr, "TxDisplay");
    panel.resize(1000, 200);
    panel.show();
    EXPECT_EQ(panel.TxFreq->objectName(), "TxFreq");
    EXPECT_EQ(panel.TxFreq->title(), "Tx Freq");
    EXPECT_EQ(panel.TxFreq->Activate->text(), "Net");
    // Net is on by default, and this selector has no Wide control.
    EXPECT_TRUE(panel.TxFreq->State());
    EXPECT_EQ(panel.TxFreq->Wide, nullptr);
    EXPECT_EQ(panel.TxFreq->geometry(), QRect(10, 30, 180, 140));
    EXPECT_EQ(panel.TxFunctions->geometry(), QRect(200, 4, 100, 192));
    EXPECT_EQ(panel.TxWindow->geometry(), QRect(310, 4, 680, 192));
    EXPECT_EQ(panel.TxFunctions->RXTX->geometry(), QRect(5, 28, 90, 136));
    EXPECT_EQ(panel.minimumSize(), QSize(540, 96));

    QSignalSpy tx(&panel, &CTxDisplay::startTx);
    panel.TxFunctions->RXTX->setStatus(STATUS_RECEIVING);
    panel.TxFunctions->RXTX->click();
    EXPECT_EQ(tx.count(), 1);
    // abbruch sets the button back to idle.
    panel.abbruch();
    EXPECT_EQ(panel.TxFunctions->RXTX->getstatus(), STATUS_IDLE);
}
