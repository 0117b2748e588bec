/*
 * Checks CRxChannel, a single receive channel, through its public calls: which demodulator each
 * mode gets and how it is initialised, what survives a mode change or a restart, where decoded
 * characters go, how channels chain, and recording, trigger and contact-record handling. The
 * fixture installs a factory that hands out RecordingDemodulator objects. Most tests therefore
 * inspect the recorded Init arguments and blocks, and script decoded text by filling Decoded
 * before a processInput call. Tests that need the real demodulator classes clear the factory
 * first. The Parameter settings are global, so they are reset before and after each test.
 */
#include "BPskDemodulator.h"
#include "CRxChannel.h"
#include "CRxWindow.h"
#include "MFSKDemodulator.h"
#include "Parameter.h"
#include "QPskDemodulator.h"
#include "RTTY2Demodulator.h"
#include "RTTYDemodulator.h"
#include "RecordingDemodulator.h"
#include "TempHome.h"

#include <QFile>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class RxChannel : public testing::Test {
protected:
    // Resetting the global settings first keeps values left by another test from reaching the
    // channel. The factory then gives every channel built afterwards a RecordingDemodulator,
    // including the ones made by setMode and restartReceiver.
    void SetUp() override {
        settings = Parameter();
        CRxChannel::setDemodulatorFactory([](Mode) { return new RecordingDemodulator(); });
    }
    void TearDown() override {
        // An empty factory puts channel construction back on the real demodulators, which the
        // tests that clear it rely on.
        CRxChannel::setDemodulatorFactory({});
        settings = Parameter();
    }
    // qobject_cast gives null when the channel holds any other demodulator class, so this helper
    // only yields a recorder while the fixture's factory is installed.
    static RecordingDemodulator* recorder(const CRxChannel& c) {
        return qobject_cast<RecordingDemodulator*>(c.demodulator());
    }

    // Home.file builds the path where the recording test expects the channel's file.
    TempHome Home;
    QWidget Parent;
};

} // namespace

TEST_F(RxChannel, InitialisesItsDemodulatorForTheBlocksItsModeReceives) {
    struct Case {
        int mode;
        double rate;
        int blockSize;
    };
    // PSK modes are expected at 5512.5 Hz with 2048-sample blocks and the other modes at 11025 Hz
    // with 4096-sample blocks. Mode 7 is expected to be set up like the PSK modes.
    const Case cases[] = {
        {BPSK, 5512.5, 2048},    {QPSK, 5512.5, 2048},   {RTTY, 11025.0, 4096},
        {MFSK16, 11025.0, 4096}, {RTTY2, 11025.0, 4096}, {7, 5512.5, 2048},
    };
    // Each case builds a fresh channel at 1500 Hz, so it also checks that the constructor keeps
    // the mode and frequency and switches AFC on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CRxChannel channel(0, &Parent, Mode(c.mode), 1500);
        EXPECT_EQ(recorder(channel)->InitRate, c.rate);
        EXPECT_EQ(recorder(channel)->InitBlockSize, c.blockSize);
        EXPECT_EQ(channel.getModulationType(), c.mode);
        EXPECT_EQ(channel.getRxFrequency(), 1500.0);
        EXPECT_TRUE(channel.getAFC()) << "every new channel starts with AFC on";
    }
}

TEST_F(RxChannel, MakesTheDemodulatorOfItsModeAndBpskForUnknownModes) {
    // Without a factory the channel builds a real demodulator, so the dynamic_casts below check
    // the class chosen for each mode. Mode 9 matches no mode and is expected to fall back to BPSK.
    CRxChannel::setDemodulatorFactory({});
    CRxChannel bpsk(0, &Parent, BPSK, 1000);
    CRxChannel qpsk(1, &Parent, QPSK, 1000);
    CRxChannel rtty(2, &Parent, RTTY, 1000);
    CRxChannel mfsk(3, &Parent, MFSK16, 1000);
    CRxChannel rtty2(4, &Parent, RTTY2, 1000);
    CRxChannel unknown(5, &Parent, Mode(9), 1000);
    EXPECT_NE(dynamic_cast<BPskDemodulator*>(bpsk.demodulator()), nullptr);
    EXPECT_NE(dynamic_cast<QPskDemodulator*>(qpsk.demodulator()), nullptr);
    EXPECT_NE(dynamic_cast<RTTYDemodulator*>(rtty.demodulator()), nullptr);
    EXPECT_NE(dynamic_cast<MFSKDemodulator*>(mfsk.demodulator()), nullptr);
    EXPECT_NE(dynamic_cast<RTTY2Demodulator*>(rtty2.demodulator()), nullptr);
    EXPECT_NE(dynamic_cast<BPskDemodulator*>(unknown.demodulator()), nullptr);
    // Only the PSK demodulator is expected to expose phase points; RTTY gives null.
    EXPECT_NE(bpsk.getPhasePointer(), nullptr);
    EXPECT_EQ(rtty.getPhasePointer(), nullptr);
}

TEST_F(RxChannel, DecodedCharactersReachItsPane) {
    CRxChannel channel(0, &Parent, BPSK, 1000);
    // One zero buffer serves as both samples and spectrum. 4096 doubles cover the recorder's reads
    // of InitBlockSize samples and 2048 spectrum values.
    double block[4096] = {};
    // The recorder emits each queued character during processInput, so the pane's first row is
    // expected to show all five.
    recorder(channel)->Decoded = "cq de";
    channel.processInput(block, block);
    EXPECT_EQ(channel.pane()->rowText(0), "cq de");
}

TEST_F(RxChannel, ModeChangeCarriesTuningAndSquelchToTheNewDemodulator) {
    CRxChannel channel(0, &Parent, BPSK, 1000);
    channel.setRxFrequency(1234.56);
    channel.setAFC(false);
    channel.setThreshold(40);
    channel.setSquelch(false);
    CDemodulator* before = channel.demodulator();
    channel.setMode(BPSK);
    EXPECT_EQ(channel.demodulator(), before) << "same mode keeps the demodulator";

    // Switching to RTTY replaces the demodulator, as the new 4096 block size shows. The frequency,
    // AFC, threshold and squelch set on the BPSK one must carry over.
    channel.setMode(RTTY);
    EXPECT_EQ(channel.getModulationType(), RTTY);
    EXPECT_EQ(recorder(channel)->InitBlockSize, 4096);
    EXPECT_EQ(channel.getRxFrequency(), 1234.56);
    EXPECT_FALSE(channel.getAFC());
    EXPECT_EQ(channel.getThreshold(), 40);
    EXPECT_FALSE(channel.getSquelchState());
    EXPECT_EQ(channel.getPhasePointer(), nullptr);

    double block[4096] = {};
    // recorder(channel) now returns the new demodulator, so this checks that its symbols are
    // connected to the same pane.
    recorder(channel)->Decoded = "ry";
    channel.processInput(block, block);
    EXPECT_EQ(channel.pane()->rowText(0), "ry");
}

// A restart after a break in reception: a new demodulator of the same mode, tuned, switched and
// set up as the old one was, whose characters reach the same pane.
TEST_F(RxChannel, RestartKeepsModeTuningSwitchesAndRttyOptions) {
    // Real demodulators are used so that the tuned frequency and RTTY options read back after the
    // restart come from the demodulator that replaced the old one.
    CRxChannel::setDemodulatorFactory({});
    ExtraParameter options;
    options.reverse = 0;
    options.parity = 1;
    options.spacing = 850;
    options.stopbits = 2;
    for (int mode : {BPSK, QPSK, RTTY, MFSK16, RTTY2}) {
        SCOPED_TRACE(mode);
        const bool rtty = mode == RTTY || mode == RTTY2;
        CRxChannel channel(0, &Parent, Mode(mode), 1000);
        // The tuned and receive frequencies differ on purpose, so the test can tell the 1230 Hz
        // kept in the demodulator apart from the 1234.56 Hz the channel reports.
        channel.tuneRxFrequency(1230.0);
        channel.setRxFrequency(1234.56); // where the AFC took it
        channel.setAFC(false);
        channel.setAFCWide(false);
        channel.setThreshold(40);
        channel.setSquelch(false);
        if (rtty)
            channel.setParameter(PARAM_EXTRA, &options);
        // The spies are made after setup, so they count only what restartReceiver emits: one
        // replacement and no mode change.
        QSignalSpy replaced(&channel, &CRxChannel::demodulatorReplaced);
        QSignalSpy modeChanged(&channel, &CRxChannel::modeChanged);

        channel.restartReceiver();
        EXPECT_EQ(replaced.count(), 1);
        EXPECT_EQ(modeChanged.count(), 0);
        EXPECT_EQ(channel.getModulationType(), mode);
        EXPECT_EQ(channel.getRxFrequency(), 1234.56);
        EXPECT_EQ(channel.demodulator()->getTunedFrequency(), 1230.0);
        EXPECT_FALSE(channel.getAFC());
        EXPECT_FALSE(channel.getAFCWide());
        EXPECT_EQ(channel.getThreshold(), 40);
        EXPECT_FALSE(channel.getSquelchState());
        EXPECT_EQ(channel.getPhasePointer() != nullptr, mode == BPSK || mode == QPSK);
        if (rtty) {
            const auto* kept = static_cast<ExtraParameter*>(channel.getParameter(PARAM_EXTRA));
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->reverse, 0);
            EXPECT_EQ(kept->parity, 1);
            EXPECT_EQ(kept->spacing, 850);
            EXPECT_EQ(kept->stopbits, 2);
            // The second frequency is expected to be the first plus the spacing: 1234.56 + 850 =
            // 2084.56, which is expected to read back as 2084.
            EXPECT_EQ(channel.get2RxFrequency(), 2084);
        }
    }
}

TEST_F(RxChannel, RestartedReceiverWritesToTheSamePane) {
    CRxChannel channel(0, &Parent, MFSK16, 1000);
    // The 'a' is written straight into the pane before the restart. The final "abc" then proves
    // that the pane survives and that the new demodulator's output is appended to it.
    channel.updateRx('a');
    channel.restartReceiver();
    EXPECT_EQ(recorder(channel)->InitRate, 11025.0);
    EXPECT_EQ(recorder(channel)->InitBlockSize, 4096);
    EXPECT_TRUE(recorder(channel)->Blocks.empty());
    double block[4096] = {};
    recorder(channel)->Decoded = "bc";
    channel.processInput(block, block);
    EXPECT_EQ(channel.pane()->rowText(0), "abc");
}

TEST_F(RxChannel, PhasePointerOnlyForPskModes) {
    for (int mode : {BPSK, QPSK, RTTY, MFSK16, RTTY2}) {
        SCOPED_TRACE(mode);
        CRxChannel channel(0, &Parent, Mode(mode), 1000);
        EXPECT_EQ(channel.getPhasePointer() != nullptr, mode == BPSK || mode == QPSK);
    }
}

TEST_F(RxChannel, ChainFindsChannelsBothWaysAndFallsBackToItself) {
    // The channels are heap-allocated so that c1 can be deleted mid-chain to check that the others
    // are relinked.
    auto* c0 = new CRxChannel(0, &Parent, BPSK, 1000);
    auto* c1 = new CRxChannel(1, &Parent, BPSK, 1000);
    auto* c2 = new CRxChannel(2, &Parent, BPSK, 1000);
    // Inserting through c0 is expected to give the chain c0, c1, c2, as the getNextChannel checks
    // show.
    c0->insertChannel(c1);
    c0->insertChannel(c2);
    EXPECT_EQ(c0->getNextChannel(), c1);
    EXPECT_EQ(c1->getNextChannel(), c2);
    EXPECT_EQ(c0->getChannel(2), c2);
    EXPECT_EQ(c2->getChannel(0), c0);
    // getChannel returns the caller itself both for its own id and for any id not in the chain,
    // such as 7 or -3.
    EXPECT_EQ(c1->getChannel(1), c1);
    EXPECT_EQ(c1->getChannel(7), c1);
    EXPECT_EQ(c1->getChannel(-3), c1);
    // Deleting c1 must unlink it, leaving c0 pointing straight at c2 while lookups from c2 still
    // reach c0.
    delete c1;
    EXPECT_EQ(c0->getNextChannel(), c2);
    EXPECT_EQ(c2->getChannel(0), c0);
    delete c2;
    delete c0;
}

TEST_F(RxChannel, RecordsToItsOwnFileOnceWhateverTheRequestsRepeat) {
    CRxChannel channel(3, &Parent, BPSK, 1000);
    // Stopping before any recording has started must not create the file.
    channel.record(false);
    EXPECT_FALSE(QFile::exists(Home.file("Window_3.txt")));
    // The file is named after channel id 3. A repeated record(true) must not restart it, and a
    // repeated record(false) must not disturb it. The expected content a\nb\n shows that the
    // pending line b is written out with a newline when recording stops.
    channel.record(true);
    channel.updateRx('a');
    channel.updateRx('\n');
    channel.record(true);
    EXPECT_TRUE(channel.pane()->getRecordingState());
    channel.updateRx('b');
    channel.record(false);
    channel.record(false);
    QFile file(Home.file("Window_3.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "a\nb\n");
}

TEST_F(RxChannel, TriggerReportsTheChannelId) {
    // The trigger is exercised with the global status set to receiving. The spy then expects
    // exactly one Triggered signal, carrying id 4, once the typed "de" completes the trigger text.
    settings.RxTxStatus = STATUS_RECEIVING;
    CRxChannel channel(4, &Parent, BPSK, 1000);
    QSignalSpy triggered(&channel, &CRxChannel::Triggered);
    channel.pane()->activateTrigger("de");
    channel.updateRx('d');
    channel.updateRx('e');
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toInt(), 4);
}

TEST_F(RxChannel, ParksItsContactRecord) {
    CRxChannel channel(0, &Parent, BPSK, 1000);
    QsoInfo record;
    record.RemoteCallsign = "DL1ABC";
    record.Name = "Anna";
    channel.setQsoData(record);
    EXPECT_EQ(channel.getQsoData().RemoteCallsign, "DL1ABC");
    EXPECT_EQ(channel.getQsoData().Name, "Anna");
}
