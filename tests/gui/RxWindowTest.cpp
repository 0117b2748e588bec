/*
 * Tests the receive pane by feeding it one character at a time through updateRx and checking its
 * rows, cursor, recording file, trigger signal and scrolling. The global settings are shared with
 * the pane: each test starts in the receiving state, and tests may change Slashed0 or RxTxStatus
 * before building a pane. Recordings named without a directory are read back from the fixture's
 * temporary home. Recording writes each row as it scrolls out, and writes the rows still on screen
 * when it stops or the pane is destroyed.
 */
#include "CRxWindow.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "TempHome.h"

#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class RxPane : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        // Receiving is the default because the trigger only fires in this state; the idle and
        // transmitting cases below never fire.
        settings.RxTxStatus = STATUS_RECEIVING;
    }
    // Restores defaults so a Slashed0 or status change does not reach the next test.
    void TearDown() override { settings = Parameter(); }

    // Bytes go in one by one, so each control character is handled on its own, as it would be on
    // arrival.
    static void receive(CRxWindow& pane, const QByteArray& text) {
        for (char c : text)
            pane.updateRx(c);
    }
    // Returns "<missing>" rather than "" when the file cannot be opened, so an empty but existing
    // recording stays distinguishable from no file at all.
    QString recorded(const QString& name) const {
        QFile f(Home.file(name));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(f.readAll());
    }

    TempHome Home;
};

} // namespace

TEST_F(RxPane, WrapsAfterEightyCharactersIntoTheNextRow) {
    CRxWindow pane;
    // Exactly 80 characters fill row 0, and the cursor moves to row 1 column 0 at once, not when
    // the 81st character arrives.
    receive(pane, QByteArray(80, 'a'));
    EXPECT_EQ(pane.rowText(0), QString(80, 'a'));
    EXPECT_EQ(pane.currentRow(), 1);
    EXPECT_EQ(pane.column(), 0);
    receive(pane, "b");
    EXPECT_EQ(pane.rowText(1), "b");
    EXPECT_EQ(pane.column(), 1);
}

TEST_F(RxPane, EditsRowsWithBackspaceAndLineEnds) {
    CRxWindow pane;
    // Trace: the leading backspace on an empty row does nothing, "ab" plus two backspaces leaves
    // it empty, then "c"; "\r" and "\n" each end a row, so row 1 stays empty and "d" lands in row
    // 2.
    receive(pane, "\bab\b\bc\r\nd");
    EXPECT_EQ(pane.rowText(0), "c");
    EXPECT_EQ(pane.rowText(1), "");
    EXPECT_EQ(pane.rowText(2), "d");
    // Two of these three backspaces find nothing left to erase in row 2.
    receive(pane, "\b\b\b");
    EXPECT_EQ(pane.currentRow(), 2) << "backspace never joins rows";
    EXPECT_EQ(pane.rowText(2), "");
}

TEST_F(RxPane, ShowsControlAndHighLatinOneCharactersAsReceived) {
    CRxWindow pane;
    // The literal is split because c, a and f are hex digits: written together, the escape would
    // swallow them.
    receive(pane, QByteArray("\x07"
                             "caf\xE9 \xFF"));
    // Each received byte shows as the Latin-1 character of the same value, and the control byte is
    // kept rather than replaced.
    EXPECT_EQ(pane.rowText(0), QString::fromLatin1("\x07"
                                                   "caf\xE9 \xFF"));
}

TEST_F(RxPane, KeepsFiftyRowsAndRecordsTheRowThatScrollsOutAtOnce) {
    CRxWindow pane;
    ASSERT_TRUE(pane.startRecording("Window_0.txt"));
    // The last row gets no line end, so all 50 rows are filled and the cursor stays on row 49.
    for (int i = 0; i < CRxWindow::Rows; ++i)
        receive(pane, QByteArray("row ") + QByteArray::number(i) + (i < 49 ? "\n" : ""));
    EXPECT_EQ(pane.currentRow(), 49);
    // An empty string, not "<missing>": startRecording creates the file before anything scrolls
    // out.
    EXPECT_EQ(recorded("Window_0.txt"), "");
    receive(pane, "\n");
    EXPECT_EQ(pane.currentRow(), 49);
    EXPECT_EQ(pane.rowText(0), "row 1");
    EXPECT_EQ(pane.rowText(48), "row 49");
    EXPECT_EQ(pane.rowText(49), "");
    // On disk already, not waiting in a buffer.
    EXPECT_EQ(recorded("Window_0.txt"), "row 0\n");
}

// Trace: "first\nsession" leaves two rows on screen, written on stop as "first\nsession\n"; the
// second session appends instead of truncating, and "second\n\n" leaves three rows, "second", ""
// and "", each written with a line end.
TEST_F(RxPane, RecordingAppendsAcrossSessionsAndWritesShownRowsOnStop) {
    {
        CRxWindow pane;
        ASSERT_TRUE(pane.startRecording("Window_2.txt"));
        receive(pane, "first\nsession");
        pane.stopRecording();
        EXPECT_FALSE(pane.getRecordingState());
    }
    {
        CRxWindow pane;
        ASSERT_TRUE(pane.startRecording("Window_2.txt"));
        EXPECT_TRUE(pane.getRecordingState());
        receive(pane, "second\n\n");
        pane.stopRecording();
    }
    EXPECT_EQ(recorded("Window_2.txt"), "first\nsession\nsecond\n\n\n");
}

// No stopRecording here: the destructor alone has to write the row still on screen.
TEST_F(RxPane, DestroyingARecordingPaneWritesItsRows) {
    {
        CRxWindow pane;
        ASSERT_TRUE(pane.startRecording("Window_1.txt"));
        receive(pane, "still on screen");
    }
    EXPECT_EQ(recorded("Window_1.txt"), "still on screen\n");
}

TEST_F(RxPane, RecordingFileThatCannotBeOpenedWarnsAndStaysOff) {
    CRxWindow pane;
    ModalCatcher catcher;
    // An absolute path under directories that do not exist, so the open fails and the warning
    // names the file.
    EXPECT_FALSE(pane.startRecording(Home.file("no/such/dir/Window_0.txt")));
    EXPECT_TRUE(catcher.caught());
    EXPECT_EQ(catcher.caption(), "Warning");
    EXPECT_TRUE(catcher.text().contains("Window_0.txt"));
    EXPECT_FALSE(pane.getRecordingState());
    // Receiving with recording off must not try to write anywhere.
    receive(pane, "text\n");
    pane.stopRecording(); // harmless while off
}

TEST_F(RxPane, SlashedZeroIsShownAndRecordedAsSlashedO) {
    settings.Slashed0 = true;
    CRxWindow pane;
    ASSERT_TRUE(pane.startRecording("Window_0.txt"));
    // With Slashed0 set, '0' becomes byte 0xF8 both in the row and in the file.
    receive(pane, "10");
    EXPECT_EQ(pane.rowText(0), QString::fromLatin1("1\xF8"));
    pane.stopRecording();
    EXPECT_EQ(recorded("Window_0.txt"), QString::fromLatin1("1\xF8\n"));
}

// Cases cover case-insensitive matching, a trigger matched across spaces, a backspace removing a
// character from what is compared, a line end skipped, no firing outside reception, an empty
// trigger that never arms, a trigger with '0' still matching while Slashed0 is set, and a second
// match ignored after the first.
TEST_F(RxPane, TriggerFiresOnceWhenTheNewestCharactersEqualItsText) {
    struct Case {
        const char* trigger;
        const char* received;
        BUTTONSTATUS status;
        bool slashed;
        int firesAfter; // characters received when it fired, -1 never
    };
    const Case cases[] = {
        {"CQ", "xCQ", STATUS_RECEIVING, false, 3},
        {"CQ", "CQ", STATUS_RECEIVING, false, 2},
        {"CQ", "xcq", STATUS_RECEIVING, false, 3},
        {"cq de", "CQ CQ DE", STATUS_RECEIVING, false, 8},
        {"CQ", "CX\bQ", STATUS_RECEIVING, false, 4},
        {"CQ", "C\nQ", STATUS_RECEIVING, false, 3}, // line ends are not compared
        {"CQ", "xCQ", STATUS_IDLE, false, -1},
        {"CQ", "xCQ", STATUS_TRANSMITTING, false, -1},
        {"", "abc", STATUS_RECEIVING, false, -1},
        {"DL0AB", "de DL0AB", STATUS_RECEIVING, true, 8},
        {"CQ", "CQCQ", STATUS_RECEIVING, false, 2},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message, since all cases share one test.
        SCOPED_TRACE(QString("trigger '%1' on '%2'").arg(c.trigger, c.received).toStdString());
        settings.RxTxStatus = c.status;
        settings.Slashed0 = c.slashed;
        CRxWindow pane;
        // Counts Triggered emissions so the test can tell after which character the first one
        // came.
        QSignalSpy fired(&pane, &CRxWindow::Triggered);
        pane.activateTrigger(c.trigger);
        // Arming with empty text leaves the trigger off.
        EXPECT_EQ(pane.getTriggerStatus(), QString(c.trigger) != "");
        int firedAt = -1;
        const QByteArray text(c.received);
        for (int i = 0; i < text.size(); ++i) {
            pane.updateRx(text[i]);
            // Records only the first emission, as the number of characters received so far.
            if (firedAt < 0 && fired.count() > 0)
                firedAt = i + 1;
        }
        EXPECT_EQ(firedAt, c.firesAfter);
        EXPECT_EQ(fired.count(), c.firesAfter < 0 ? 0 : 1) << "fires once, then disarms";
        if (c.firesAfter >= 0) {
            EXPECT_FALSE(pane.getTriggerStatus());
        }
        // Firing disarms the trigger but keeps its text.
        EXPECT_EQ(pane.getTriggerText(), c.trigger);
    }
}

// "C" before re-arming and "Q" after do not match together, so arming starts from an empty
// history; after deactivateTrigger even a full match does not fire, and the text is kept.
TEST_F(RxPane, ArmingAgainForgetsCharactersReceivedBefore) {
    CRxWindow pane;
    QSignalSpy fired(&pane, &CRxWindow::Triggered);
    pane.activateTrigger("CQ");
    receive(pane, "C");
    pane.activateTrigger("CQ");
    receive(pane, "Q");
    EXPECT_EQ(fired.count(), 0);
    pane.deactivateTrigger();
    receive(pane, "CQ");
    EXPECT_EQ(fired.count(), 0);
    EXPECT_EQ(pane.getTriggerText(), "CQ");
}

TEST_F(RxPane, ClearingEmptiesRowsButKeepsTriggerAndRecording) {
    CRxWindow pane;
    ASSERT_TRUE(pane.startRecording("Window_0.txt"));
    pane.activateTrigger("CQ");
    receive(pane, "one\ntwo");
    // Only the rows are emptied; the trigger stays armed and recording stays on.
    pane.clearRxWindow();
    EXPECT_EQ(pane.rowText(0), "");
    EXPECT_EQ(pane.rowText(1), "");
    EXPECT_EQ(pane.currentRow(), 0);
    EXPECT_TRUE(pane.getTriggerStatus());
    EXPECT_TRUE(pane.getRecordingState());
    receive(pane, "three");
    pane.stopRecording();
    // Rows cleared from the screen never reach the file: only "three" is written when recording
    // stops.
    EXPECT_EQ(recorded("Window_0.txt"), "three\n");
}

// Seventy lines exceed the 50 rows, so the pane scrolls while its small 300 by 120 view has to
// keep following the current row.
TEST_F(RxPane, ViewFollowsTheRowReceivingText) {
    CRxWindow pane;
    pane.resize(300, 120);
    pane.show();
    for (int line = 0; line < 70; ++line) {
        receive(pane, QByteArray(60, 'x') + "\n");
        // Finds the current row by its expected top, current row times the font height, which
        // assumes rows are stacked one font height apart from y 0.
        QWidget* row = pane.widget()->childAt(1, pane.currentRow() * pane.fontMetrics().height());
        ASSERT_NE(row, nullptr);
        const QRect shown(QPoint(0, 0), pane.viewport()->size());
        const QPoint top = row->mapTo(pane.viewport(), QPoint(0, 0));
        EXPECT_TRUE(shown.contains(top)) << "line " << line << " row at " << top.y();
    }
    // Seventy characters fit in one row without wrapping but are wider than 300 pixels, so the
    // view has to scroll sideways.
    receive(pane, QByteArray(70, 'y'));
    EXPECT_GT(pane.horizontalScrollBar()->value(), 0) << "long rows scroll into view";
}
