// A transmission from the window through the sound card, recorded from the monitor of a
// private PulseAudio server's null sink, the device volumes of the settings, and reception
// from that monitor while the server goes away and comes back.
#include "AudioLibrary.h"
#include "CRxDisplay.h"
#include "CTxBuffer.h"
#include "DeviceVolume.h"
#include "ModalCatcher.h"
#include "MonitorRecorder.h"
#include "Parameter.h"
#include "PulseEnvironment.h"
#include "SerialProbe.h"
#include "ToolOptions.h"
#include "ToolTestSupport.h"
#include "TransmitWindow.h"

#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// gtest owns the registered environment and sets it up before any test. The returned pointer is
// cast back so tests can reach the server, its home and the sink and monitor devices.
PulseEnvironment* const pulse =
    static_cast<PulseEnvironment*>(testing::AddGlobalTestEnvironment(new PulseEnvironment));

// One recorded volume call. The volume is compared exactly, so expected values are written as the
// floats the code passes, such as 0.5f for 50.
struct VolumeCall {
    int device;
    int channel;
    bool input;
    float volume;
    bool operator==(const VolumeCall& o) const {
        return device == o.device && channel == o.channel && input == o.input && volume == o.volume;
    }
};
// A plain function installed by setVolumeHost cannot capture state, so the calls land in this
// global; the test clears it before use.
std::vector<VolumeCall> volumeCalls;

int recordVolume(int device, int channel, bool input, float volume) {
    volumeCalls.push_back({device, channel, input, volume});
    // Reports success for every call without touching a device.
    return VolumeResult::NoError;
}

// Ways the sound server goes away, and how it comes back.
struct LostServer {
    const char* name;
    std::function<void()> lose;
    std::function<bool()> restore;
    bool closeWaits;     // a lost stream's close waits for the server
    const char* refusal; // of an RX click while the server is lost
};

const std::vector<LostServer>& lostServers() {
    // Built once, on the first call, after the environment exists; the cases run in order, killing
    // first and freezing second.
    static const std::vector<LostServer> ways = {
        {"the server dies", [] { pulse->server->kill(); },
         [] { return pulse->server->start(pulse->home->file("")); }, false, "Error opening stream"},
        {"the server stops answering", [] { pulse->server->freeze(true); },
         [] {
             // Thawing cannot fail, so this way of restoring always reports success.
             pulse->server->freeze(false);
             return true;
         },
         true,
         "A sound device that stopped answering is still being closed: try again once it "
         "answers"},
    };
    return ways;
}

class SoundCardWindow : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        // Demo mode is off so the window opens real sound devices.
        settings.DemoMode = false;
        pulse->skipWithoutServer();
    }
    void TearDown() override { settings = Parameter(); }
};

} // namespace

TEST_F(SoundCardWindow, TypedTextIsPlayedAndKeyedAndDecodesFromTheMonitor) {
    const QString text = "sound card test de kestro";
    // A pseudo-terminal serves as the PTT port, and SeenLines records the modem-line requests made
    // on it.
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    SeenLines seen;
    settings.PTTDevice = pty.path;
    Window w;
    w.show();
    // ptt is read after the window exists, because the expected requests carry this port number.
    const int ptt = settings.SerialPort;
    ASSERT_GE(ptt, 0);
    // Recording starts before the first click so the whole transmission is recorded.
    MonitorRecorder recorder(pulse->monitor);
    ASSERT_TRUE(recorder.opened) << recorder.message.toStdString();
    ASSERT_TRUE(recorder.waitUntilRunning());
    selectOutputDevice(pulse->sink);

    QTest::keyClicks(w.entry(), text);
    // The first click starts reception, the second switches to transmit and the third asks to
    // stop, which does not happen at once; hence the wait of up to a minute.
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
    EXPECT_EQ(w.message(), "Transmitting BPSK");
    w.button()->click();
    // Paced by the window's own transmit tick and the sound card taking the blocks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.state() != STATUS_TRANSMITTING; }, 60000));
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
    // Half a second more lets the tail of the signal reach the recorder before it stops.
    QTest::qWait(500);
    ToolOptions options;
    options.mode = "BPSK";
    const QString received = receive(options, recorder.stop());
    EXPECT_TRUE(received.contains(text)) << received.toStdString();
    // Three requests in order: both lines cleared, set for the transmission, then cleared when it
    // ends.
    EXPECT_EQ(SeenLines::requests(), (std::vector<LineRequest>{{ptt, TIOCMBIC, BothLines},
                                                               {ptt, TIOCMBIS, BothLines},
                                                               {ptt, TIOCMBIC, BothLines}}));
}

TEST_F(SoundCardWindow, SettingsGiveTheSelectedDevicesTheirVolumes) {
    Window w;
    const VolumeHost previous = setVolumeHost(recordVolume);
    volumeCalls.clear();
    // With no device selected, apply_settings must set no volume at all.
    settings.InputDevice = -1;
    settings.OutputDevice = -1;
    w.apply_settings();
    EXPECT_TRUE(volumeCalls.empty());

    selectInputDevice(pulse->monitor);
    selectOutputDevice(pulse->sink);
    settings.InputVolume = 50;
    settings.OutputVolume = 30;
    w.apply_settings();
    const int in = pulse->monitor;
    const int out = pulse->sink;
    // Input volume 50 becomes 0.5 on input channels 0, 1 and 2; output volume 30 becomes 0.3 on
    // output channels 1 and 2 only.
    EXPECT_EQ(volumeCalls, (std::vector<VolumeCall>{{in, 0, true, 0.5f},
                                                    {in, 1, true, 0.5f},
                                                    {in, 2, true, 0.5f},
                                                    {out, 1, false, 0.3f},
                                                    {out, 2, false, 0.3f}}));
    // Puts the previous host back so later tests use it.
    setVolumeHost(previous);
}

TEST_F(SoundCardWindow, ALostServerEndsReceptionWithAReportAndRxWorksOnceItIsBack) {
    const QString report = "Reception stopped: the input device kestro_monitor delivers no audio";
    // Each way runs in a fresh window and needs the previous case to have brought the server back.
    for (const LostServer& c : lostServers()) {
        SCOPED_TRACE(c.name);
        Window w;
        w.show();
        selectInputDevice(pulse->monitor);
        selectOutputDevice(pulse->sink);
        int blocks = 0;
        // Each startPlotting emission counts as one received block; three show that audio is
        // flowing.
        QObject::connect(w.display(), &CRxDisplay::startPlotting, [&] { ++blocks; });
        w.button()->click();
        ASSERT_EQ(w.state(), STATUS_RECEIVING);
        ASSERT_TRUE(QTest::qWaitFor([&] { return blocks >= 3; }, 15000));

        QElapsedTimer since;
        {
            ModalCatcher catcher;
            c.lose();
            // Timing starts at the loss: the report must arrive within 8 s, and the 20 s wait only
            // bounds the test.
            since.start();
            EXPECT_TRUE(QTest::qWaitFor([&] { return catcher.caught(); }, 20000));
            const qint64 noticed = since.elapsed();
            // Printed so the detection time shows in the test log.
            std::printf("%s: noticed after %lld ms\n", c.name, static_cast<long long>(noticed));
            EXPECT_LT(noticed, 8000);
            EXPECT_EQ(catcher.caption(), "Kestro");
            EXPECT_EQ(catcher.text(), report);
            EXPECT_EQ(w.state(), STATUS_IDLE);
            EXPECT_EQ(settings.RxTxStatus, STATUS_IDLE);
            EXPECT_EQ(w.message(), "Ready - " + report);
            EXPECT_FALSE(w.display()->isReceiving());
        }
        {
            // Nothing waits for the lost device, and nothing opens beside a close that waits.
            if (c.closeWaits)
                EXPECT_TRUE(AudioLibrary::closingLostStream());
            else
                EXPECT_TRUE(
                    QTest::qWaitFor([] { return !AudioLibrary::closingLostStream(); }, 5000));
            // A click while the server is lost must be refused within 2 s, with the case's refusal
            // in both the box and the status message.
            ModalCatcher catcher;
            since.restart();
            w.button()->click();
            EXPECT_LT(since.elapsed(), 2000);
            EXPECT_EQ(w.state(), STATUS_IDLE);
            EXPECT_TRUE(catcher.text().startsWith(c.refusal)) << catcher.text().toStdString();
            EXPECT_TRUE(w.message().startsWith(QString("Ready - ") + c.refusal))
                << w.message().toStdString();
        }

        // restore returns false on failure, with the reason in the server's error text.
        ASSERT_TRUE(c.restore()) << pulse->server->error().toStdString();
        // Allows up to 90 s for any close still waiting on the lost stream before RX may open
        // again.
        EXPECT_TRUE(QTest::qWaitFor([] { return !AudioLibrary::closingLostStream(); }, 90000));
        // Reset so the three blocks counted next come from the new stream.
        blocks = 0;
        w.button()->click();
        EXPECT_EQ(w.state(), STATUS_RECEIVING);
        EXPECT_EQ(w.message(), "Receiving BPSK");
        EXPECT_TRUE(QTest::qWaitFor([&] { return blocks >= 3; }, 15000));
    }
}

TEST_F(SoundCardWindow, ALostServerEndsTransmissionWithAReportAndRxWorksOnceItIsBack) {
    const QString report = "Transmission stopped: the output device kestro_sink takes no audio";
    for (const LostServer& c : lostServers()) {
        SCOPED_TRACE(c.name);
        Window w;
        w.show();
        selectInputDevice(pulse->monitor);
        selectOutputDevice(pulse->sink);
        // About half a minute of BPSK.
        w.entry()->txBuffer()->insert(QString(150, 'e'), 150);
        // The first click starts reception and the second starts transmitting.
        w.button()->click();
        w.button()->click();
        ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
        // Transmission must still be running two seconds in, so the loss hits it midway.
        QTest::qWait(2000);
        ASSERT_EQ(w.state(), STATUS_TRANSMITTING);

        ModalCatcher catcher;
        QElapsedTimer since;
        c.lose();
        since.start();
        // The transmit report comes last, after the receive restart's own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return catcher.text() == report; }, 20000));
        const qint64 noticed = since.elapsed();
        std::printf("%s: noticed after %lld ms\n", c.name, static_cast<long long>(noticed));
        EXPECT_LT(noticed, 8000);
        EXPECT_EQ(catcher.caption(), "Kestro");
        // Exactly two boxes: the receive restart's report, then the transmit report.
        EXPECT_EQ(catcher.count(), 2);
        EXPECT_EQ(w.state(), STATUS_IDLE);
        EXPECT_EQ(settings.RxTxStatus, STATUS_IDLE);
        // The status message keeps the transmit report, followed by " - " and further text.
        EXPECT_TRUE(w.message().startsWith("Ready - " + report + " - "))
            << w.message().toStdString();

        ASSERT_TRUE(c.restore()) << pulse->server->error().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([] { return !AudioLibrary::closingLostStream(); }, 90000));
        // Once the server is back, only reception is checked, and a single click starts it.
        w.button()->click();
        EXPECT_EQ(w.state(), STATUS_RECEIVING);
        EXPECT_EQ(w.message(), "Receiving BPSK");
    }
}
