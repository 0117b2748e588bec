// A transmission from the window through the sound card, recorded from the monitor of a
// private PulseAudio server's null sink, and the device volumes of the settings.
#include "DeviceVolume.h"
#include "MonitorRecorder.h"
#include "Parameter.h"
#include "PulseEnvironment.h"
#include "SerialProbe.h"
#include "ToolOptions.h"
#include "ToolTestSupport.h"
#include "TransmitWindow.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

PulseEnvironment* const pulse =
    static_cast<PulseEnvironment*>(testing::AddGlobalTestEnvironment(new PulseEnvironment));

struct VolumeCall {
    int device;
    int channel;
    bool input;
    float volume;
    bool operator==(const VolumeCall& o) const {
        return device == o.device && channel == o.channel && input == o.input && volume == o.volume;
    }
};
std::vector<VolumeCall> volumeCalls;

int recordVolume(int device, int channel, bool input, float volume) {
    volumeCalls.push_back({device, channel, input, volume});
    return VolumeResult::NoError;
}

class SoundCardTransmit : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        settings.DemoMode = false;
    }
    void TearDown() override { settings = Parameter(); }
};

} // namespace

TEST_F(SoundCardTransmit, TypedTextIsPlayedAndKeyedAndDecodesFromTheMonitor) {
    const QString text = "sound card test de kestro";
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    SeenLines seen;
    settings.PTTDevice = pty.path;
    Window w;
    w.show();
    const int ptt = settings.SerialPort;
    ASSERT_GE(ptt, 0);
    MonitorRecorder recorder(pulse->monitor);
    ASSERT_TRUE(recorder.opened) << recorder.message.toStdString();
    ASSERT_TRUE(recorder.waitUntilRunning());
    selectOutputDevice(pulse->sink);

    QTest::keyClicks(w.entry(), text);
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
    EXPECT_EQ(w.message(), "Transmitting BPSK");
    w.button()->click();
    // Paced by the window's own transmit tick and the sound card taking the blocks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.state() != STATUS_TRANSMITTING; }, 60000));
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
    QTest::qWait(500);
    ToolOptions options;
    options.mode = "BPSK";
    const QString received = receive(options, recorder.stop());
    EXPECT_TRUE(received.contains(text)) << received.toStdString();
    EXPECT_EQ(SeenLines::requests(), (std::vector<LineRequest>{{ptt, TIOCMBIC, BothLines},
                                                               {ptt, TIOCMBIS, BothLines},
                                                               {ptt, TIOCMBIC, BothLines}}));
}

TEST_F(SoundCardTransmit, SettingsGiveTheSelectedDevicesTheirVolumes) {
    Window w;
    const VolumeHost previous = setVolumeHost(recordVolume);
    volumeCalls.clear();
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
    EXPECT_EQ(volumeCalls, (std::vector<VolumeCall>{{in, 0, true, 0.5f},
                                                    {in, 1, true, 0.5f},
                                                    {in, 2, true, 0.5f},
                                                    {out, 1, false, 0.3f},
                                                    {out, 2, false, 0.3f}}));
    setVolumeHost(previous);
}
