/*
 * Runs macro definitions through Macros::executeMacro into a real CTxBuffer and compares what is
 * drained with the expected text and warnings. The fixture hooks the store's StartTx and StartRx
 * signals so that each one first drains the buffer and then logs its marker. This keeps queued
 * text and switches in their true order. A zero-interval timer keeps draining whenever the event
 * loop runs, so texts longer than the buffer can finish. Tests that stop that timer make a macro
 * wait for room. ModalCatcher counts and reads any warning box, and the last two tests check the
 * store's insert order and its keyword list.
 */
#include "CTxBuffer.h"
#include "FixedClock.h"
#include "MacroFile.h"
#include "Macros.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "QStringPrinter.h"
#include "TempHome.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Runs macros against a real transmit buffer and writes what the modulator would take, in
// order, with "{TX}" and "{RX}" where the store asked to switch.
class Expansion : public testing::Test {
protected:
    // settings is shared state read by the code under test, so it is rebuilt before and after each
    // test; otherwise a status or callsign set by one test would leak into the next.
    void SetUp() override {
        settings = Parameter();
        settings.Callsign = QStringLiteral("DL1ABC");
        settings.CurrentQso->RemoteCallsign = QStringLiteral("F5XYZ");
        settings.CurrentQso->Name = QStringLiteral("Jean");
        // Draining before appending the marker puts every character already queued ahead of
        // "{TX}". Text the store queues after the signal lands behind it.
        QObject::connect(&Store, &Macros::StartTx, [this] {
            drain();
            Log += QStringLiteral("{TX}");
            // With TxStarts false the status stays as it was, so the run acts like a transmitter
            // that never started; FailedTransmitStartLetsLaterReceiveDropTheRest relies on this.
            if (TxStarts)
                settings.RxTxStatus = STATUS_TRANSMITTING;
        });
        QObject::connect(&Store, &Macros::StartRx, [this] {
            drain();
            Log += QStringLiteral("{RX}");
        });
        // The buffer holds 1000 codes; longer texts wait for this consumer.
        QObject::connect(&Consumer, &QTimer::timeout, [this] { drain(); });
        // Interval 0 fires on each pass of the event loop, so it drains only while executeMacro or
        // a test spins that loop.
        Consumer.start(0);
    }
    void TearDown() override { settings = Parameter(); }

    // Pulls codes until TX_EMPTY and appends each one as a single UTF-16 unit, so Log grows in the
    // order the modulator would read them.
    void drain() {
        for (int c = Buffer.getTxChar(); c != TX_EMPTY; c = Buffer.getTxChar())
            Log += QChar(char16_t(c));
    }

    // Position 1 puts the new macro first, as InsertPlacesByPositionCountedFromOne checks, so
    // index 0 is the one just inserted; the final drain collects whatever the timer has not yet
    // taken.
    QString run(const QString& definition) {
        Store.insert(QStringLiteral("m"), definition, QString(), 1);
        Store.executeMacro(0, &Buffer);
        drain();
        return Log;
    }

    // ASSERT_TRUE in a void helper ends only this helper on failure; the calling test goes on
    // running.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(Home.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TempHome Home;
    // Fixes the time the date and time keywords read, so their expected text can be written out
    // literally.
    FixedClock Clock{QDateTime(QDate(2004, 3, 5), QTime(9, 5))};
    Macros Store;
    CTxBuffer Buffer;
    QTimer Consumer;
    QString Log;
    bool TxStarts = true;
};

// One row of the table: the status set before running, the definition, the expected log and the
// expected warning text.
struct Case {
    const char* what;
    BUTTONSTATUS status;
    QString definition;
    QString sent;
    QString warning; // empty: none expected
};

} // namespace

// Each row gets an empty store, an empty log, its own status and a fresh ModalCatcher, so counts
// and texts cannot carry over from row to row.
TEST_F(Expansion, TableOfMacroTexts) {
    // Mixes "\n" and "\r\n" and ends without a newline; the expected "one\ntwo\nthree\n" shows
    // both endings become "\n" and a final newline is added.
    writeFile("notes.txt", "one\ntwo\r\nthree");
    writeFile("secret.txt", "SECRET\n");
    // The same word in Latin-1 and in UTF-8; both rows expect the same decoded text.
    writeFile("latin1.txt", "gr\xfc\xdf");
    writeFile("utf8.txt", "gr\xc3\xbc\xc3\x9f\n");
    writeFile("empty.txt", "");
    // A FIFO and a directory exist only to be refused as "not a regular file". Neither should be
    // opened for reading.
    ASSERT_EQ(::mkfifo(Home.file("pipe").toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(::mkdir(Home.file("folder").toLocal8Bit().constData(), 0700), 0);
    const QString cq = QStringLiteral("@TX@ cq cq de @CALLSIGN@ pse k @RX@");
    const QString latin = QStringLiteral("gr\u00fc\u00df\n");

    // These rows expect the following: while transmitting @TX@ adds no marker; while idle the
    // whole macro is refused with a warning; @RX@ while not transmitting drops all the text; text
    // before @TX@ comes out after "{TX}"; an unknown or lower-case word between @ signs is taken
    // as a file name.
    const Case cases[] = {
        {"plain text", STATUS_RECEIVING, "plain text", "plain text", ""},
        {"empty macro", STATUS_RECEIVING, "", "", ""},
        {"contact words", STATUS_RECEIVING, "@THEIRCALL@ de @CALLSIGN@ hi @THEIRNAME@",
         "F5XYZ de DL1ABC hi Jean", ""},
        {"date and times", STATUS_RECEIVING, "@DATE@ @TIMELOCAL@ @TIMEUTC@", "5.03.2004 9:05 7:05",
         ""},
        {"example while receiving", STATUS_RECEIVING, cq, "{TX} cq cq de DL1ABC pse k {RX}", ""},
        {"example while transmitting", STATUS_TRANSMITTING, cq, " cq cq de DL1ABC pse k {RX}", ""},
        {"example while idle", STATUS_IDLE, cq, "", "Please listen before transmitting"},
        {"text before TX follows the start", STATUS_RECEIVING, "before @TX@ after",
         "{TX}before  after", ""},
        {"RX while receiving drops all", STATUS_RECEIVING, "a @RX@ b", "", ""},
        {"RX while idle drops all", STATUS_IDLE, "a @RX@ b", "", ""},
        {"lone last @ stays text", STATUS_RECEIVING, "@TX@ word @", "{TX} word @", ""},
        {"only @ at the end", STATUS_RECEIVING, "x@", "x@", ""},
        {"empty file name", STATUS_RECEIVING, "a@@b", "ab", "File  not found "},
        {"file lines between text", STATUS_RECEIVING, "head @notes.txt@ tail",
         "head one\ntwo\nthree\n tail", ""},
        {"empty file", STATUS_RECEIVING, "[@empty.txt@]", "[]", ""},
        {"file after transmit start", STATUS_RECEIVING, "x @TX@@notes.txt@",
         "{TX}x one\ntwo\nthree\n", ""},
        {"mistyped keyword", STATUS_RECEIVING, "@callsign@!", "!", "File callsign not found "},
        {"placeholder keyword", STATUS_RECEIVING, "@Replace by filename@", "",
         "File Replace by filename not found "},
        {"latin-1 file", STATUS_RECEIVING, "@latin1.txt@", latin, ""},
        {"utf-8 file", STATUS_RECEIVING, "@utf8.txt@", latin, ""},
        {"fifo is refused", STATUS_RECEIVING, "a@pipe@b", "ab", "File pipe is not a regular file "},
        {"directory is refused", STATUS_RECEIVING, "@folder@", "",
         "File folder is not a regular file "},
        {"device is refused", STATUS_RECEIVING, "@/dev/zero@", "",
         "File /dev/zero is not a regular file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store.Names.clear();
        Store.Definitions.clear();
        Store.Accelerators.clear();
        Log.clear();
        settings.RxTxStatus = c.status;
        ModalCatcher boxes;
        EXPECT_EQ(run(c.definition), c.sent);
        // Exactly one box is expected when a warning is given and none otherwise, so a second box
        // for the same row fails the test.
        EXPECT_EQ(boxes.count(), c.warning.isEmpty() ? 0 : 1);
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(boxes.caption(), "Warning");
            EXPECT_EQ(boxes.text(), c.warning);
        }
    }
}

// Values put in for keywords are sent as they are and are not expanded again: an @ in the
// callsign, a name that looks like a file reference, or @RX@ and @TX@ as values cause no file
// read, no switch and no warning.
TEST_F(Expansion, ValuesHoldingAtSignsAreSentAsText) {
    writeFile("secret.txt", "SECRET\n");
    struct ValueCase {
        QString call;
        QString name;
        QString definition;
        QString sent;
    };
    const ValueCase cases[] = {
        {"bob@example.com", "Jean", "de @CALLSIGN@ @TX@ k @RX@", "de bob@example.com  k {RX}"},
        {"DL1ABC", "@secret.txt@", "hi @THEIRNAME@ @CALLSIGN@", "hi @secret.txt@ DL1ABC"},
        {"@RX@", "@TX@", "@CALLSIGN@ @THEIRNAME@ end", "@RX@ @TX@ end"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.definition.toStdString());
        Store.Definitions.clear();
        Store.Names.clear();
        Store.Accelerators.clear();
        Log.clear();
        // Starting in transmit makes @TX@ add nothing, so the only marker in the log is the "{RX}"
        // written in the definition itself.
        settings.RxTxStatus = STATUS_TRANSMITTING;
        settings.Callsign = c.call;
        settings.CurrentQso->Name = c.name;
        ModalCatcher boxes;
        EXPECT_EQ(run(c.definition), c.sent);
        EXPECT_EQ(boxes.count(), 0);
        // The StartRx handler does not touch the status, so this shows that the expansion itself
        // left the status unchanged.
        EXPECT_EQ(settings.RxTxStatus, STATUS_TRANSMITTING);
    }
}

// Local 0:30 with offset -2 gives 0:30 - 2 h = 22:30 UTC on the day before, yet @DATE@ stays on
// the local date because only the UTC time is shown.
TEST_F(Expansion, UtcShiftCrossesMidnightShowingTheTimeOnly) {
    Clock.set(QDateTime(QDate(2004, 3, 5), QTime(0, 30)));
    settings.Timeoffset = -2;
    EXPECT_EQ(run("@DATE@ @TIMEUTC@ @TIMELOCAL@"), "5.03.2004 22:30 0:30");
}

// StartTx fires and logs "{TX}", but the status stays receiving; the later @RX@ then drops "a",
// "b" and "c", leaving the marker alone.
TEST_F(Expansion, FailedTransmitStartLetsLaterReceiveDropTheRest) {
    settings.RxTxStatus = STATUS_RECEIVING;
    TxStarts = false;
    EXPECT_EQ(run("a @TX@ b @RX@ c"), "{TX}");
}

// Expects a warning and the first MacroFile::Limit bytes, which are Limit - 1 'a' and then 0xC3.
// The lone 0xC3 is dropped as a broken character and a newline is appended, giving Limit - 1 'a'
// followed by "\n".
TEST_F(Expansion, LongFileIsCutWithANoteAndStaysUtf8AcrossTheCut) {
    // The limit falls between the two bytes of a "ü": the broken character is left out.
    QByteArray big(MacroFile::Limit - 1, 'a');
    big += "\xc3\xbc tail\n";
    writeFile("big.txt", big);
    settings.RxTxStatus = STATUS_RECEIVING;
    ModalCatcher boxes;
    const QString sent = run("@big.txt@");
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.text(), "File big.txt is longer than 64 KiB: only its first 64 KiB are sent ");
    EXPECT_EQ(sent, QString(MacroFile::Limit - 1, QLatin1Char('a')) + QStringLiteral("\n"));
}

// With the consumer stopped, 1500 characters do not fit the 1000-code buffer, so the first
// executeMacro waits and spins the event loop. The single-shot fires during that wait, restarts
// draining and presses the second macro, which must queue behind all 1500 characters.
TEST_F(Expansion, MacroPressedWhileAnotherWaitsGoesOutAfterIt) {
    Consumer.stop();
    Store.insert("long", QString(1500, QLatin1Char('a')), QString(), 1);
    Store.insert("short", "B@CALLSIGN@", QString(), 2);
    // The second press arrives while the first waits for room.
    QTimer::singleShot(0, [this] {
        Consumer.start(0);
        Store.executeMacro(1, &Buffer);
    });
    Store.executeMacro(0, &Buffer);
    drain();
    EXPECT_EQ(Log, QString(1500, QLatin1Char('a')) + QStringLiteral("BDL1ABC"));
}

// While the long macro waits, the second one is pressed and then its definition is changed and the
// long macro removed. The log must still show the 1200 characters and "next" as they were when
// each was pressed.
TEST_F(Expansion, WaitingMacroSendsTheTextItHadWhenPressed) {
    Consumer.stop();
    Store.insert("long", QString(1200, QLatin1Char('a')), QString(), 1);
    Store.insert("next", "next", QString(), 2);
    QTimer::singleShot(0, [this] {
        Store.executeMacro(1, &Buffer);
        // Index 1 is still "next" here; after remove(0) below it moves to index 0.
        Store.Definitions[1] = QStringLiteral("changed");
        Store.remove(0);
        Consumer.start(0);
    });
    Store.executeMacro(0, &Buffer);
    drain();
    EXPECT_EQ(Log, QString(1200, QLatin1Char('a')) + QStringLiteral("next"));
}

// Positions count from 1 and any position past the end appends, as the row for 150 shows; the
// three base entries use 99 for the same reason.
TEST(MacroStore, InsertPlacesByPositionCountedFromOne) {
    struct InsertCase {
        int position;
        QStringList names;
    };
    const InsertCase cases[] = {
        {1, {"N", "A", "B", "C"}},
        {3, {"A", "B", "N", "C"}},
        {4, {"A", "B", "C", "N"}},
        {150, {"A", "B", "C", "N"}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.position);
        Macros store;
        for (const char* name : {"A", "B", "C"})
            store.insert(name, QStringLiteral("text ") + name, QStringLiteral("F1"), 99);
        store.insert("N", "new", "Ctrl+N", c.position);
        EXPECT_EQ(store.Names, c.names);
        // The inserted definition and accelerator must sit at the same index as its name, so the
        // three lists stay aligned.
        const qsizetype at = c.names.indexOf("N");
        EXPECT_EQ(store.Definitions.at(at), "new");
        EXPECT_EQ(store.Accelerators.at(at), "Ctrl+N");
        EXPECT_EQ(store.Definitions.size(), 4);
        EXPECT_EQ(store.Accelerators.size(), 4);
    }
}

// A new store starts with this fixed keyword list and with no macros.
TEST(MacroStore, KeywordsInListOrder) {
    Macros store;
    EXPECT_EQ(store.Keywords,
              (QStringList{"@CALLSIGN@", "@DATE@", "@Replace by filename@", "@RX@", "@THEIRCALL@",
                           "@THEIRNAME@", "@TIMELOCAL@", "@TIMEUTC@", "@TX@"}));
    EXPECT_TRUE(store.Names.isEmpty());
    EXPECT_TRUE(store.Definitions.isEmpty());
    EXPECT_TRUE(store.Accelerators.isEmpty());
}
