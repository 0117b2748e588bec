// The checks and channel order of the device volume, with the platform call recorded, and the
// ALSA mixer layer on devices without a mixer. (It is run against a real mixer with the
// PulseAudio tests.)
#include "DeviceVolume.h"
#include "AlsaMixer.h"
#include "AudioLibrary.h"

#include <cmath>
#include <gtest/gtest.h>
#include <portaudio.h>
#include <vector>

namespace {
struct VolumeCall {
    // Volume is compared exactly; the recorded value is the one passed in, unchanged.
    int deviceId;
    int channel;
    bool isInput;
    float volume;
    bool operator==(const VolumeCall& o) const {
        return deviceId == o.deviceId && channel == o.channel && isInput == o.isInput &&
               volume == o.volume;
    }
};
// These are globals because recordCall is a plain function with no state of its own.
std::vector<VolumeCall> calls;
int hostAnswer = VolumeResult::NoError;

int recordCall(int deviceId, int channel, bool isInput, float volume) {
    calls.push_back({deviceId, channel, isInput, volume});
    return hostAnswer;
}

// Records the platform calls for the life of the object.
class RecordedHost {
public:
    // Clears earlier calls and sets the answer before installing the recorder. The destructor puts
    // the previous host back for later tests.
    explicit RecordedHost(int answer = VolumeResult::NoError) {
        calls.clear();
        hostAnswer = answer;
        previous = setVolumeHost(recordCall);
    }
    ~RecordedHost() { setVolumeHost(previous); }

private:
    VolumeHost previous;
};
} // namespace

TEST(DeviceVolume, InputSetsMasterAndBothChannelsOutputOnlyTheTwoChannels) {
    ASSERT_GE(Pa_GetDeviceCount(), 1);
    RecordedHost host;
    // Input calls channels 0, 1 and 2. Output calls only channels 1 and 2.
    EXPECT_EQ(setVolume(0, true, 0.5f), VolumeResult::NoError);
    EXPECT_EQ(calls, (std::vector<VolumeCall>{
                         {0, 0, true, 0.5f}, {0, 1, true, 0.5f}, {0, 2, true, 0.5f}}));
    calls.clear();
    EXPECT_EQ(setVolume(0, false, 0.25f), VolumeResult::NoError);
    EXPECT_EQ(calls, (std::vector<VolumeCall>{{0, 1, false, 0.25f}, {0, 2, false, 0.25f}}));
}

TEST(DeviceVolume, ResultIsThatOfTheLastPlatformCall) {
    RecordedHost host(VolumeResult::InternalError);
    // All three calls are made although each one fails.
    EXPECT_EQ(setVolume(0, true, 0.5f), VolumeResult::InternalError);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(DeviceVolume, BadArgumentsAreRefusedInOrderWithoutAPlatformCall) {
    RecordedHost host;
    const int count = Pa_GetDeviceCount();
    const struct {
        int device;
        int channel;
        float volume;
        int result;
    } cases[] = {
        {-1, -1, 2.0f, VolumeResult::InvalidDeviceId},
        {count, 0, 0.5f, VolumeResult::InvalidDeviceId},
        {0, -1, 1.01f, VolumeResult::InternalError},
        {0, 0, -0.01f, VolumeResult::InternalError},
        {0, 0, std::nanf(""), VolumeResult::InternalError},
        {0, -1, 1.0f, VolumeResult::InvalidChannelCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " " << c.channel << " " << c.volume);
        EXPECT_EQ(setDeviceInputVolume(c.device, c.channel, c.volume), c.result);
        EXPECT_EQ(setDeviceOutputVolume(c.device, c.channel, c.volume), c.result);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(setDeviceOutputVolume(0, 0, 1.0f), VolumeResult::NoError);
    // Channels 0 and 7 are accepted, with one platform call each.
    EXPECT_EQ(setDeviceInputVolume(0, 7, 0.0f), VolumeResult::NoError);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(DeviceVolume, BeforeTheLibraryIsUpTheHostErrorComesBack) {
    RecordedHost host;
    // After terminate both entry points answer HostError without reaching the recorder. The
    // library is started again for the tests that follow.
    ASSERT_EQ(AudioLibrary::terminate(), paNoError);
    EXPECT_EQ(setVolume(0, true, 0.5f), VolumeResult::HostError);
    EXPECT_EQ(hostSetVolume(0, 1, false, 0.5f), VolumeResult::HostError);
    ASSERT_TRUE(AudioLibrary::initialize());
    EXPECT_TRUE(calls.empty());
}

TEST(DeviceVolume, DeviceWithoutMixerKeepsItsLevelAndReportsFailure) {
    const int id = 0;
    ASSERT_NE(Pa_GetDeviceInfo(id), nullptr);
    // No recorder is installed here, so the real ALSA mixer layer answers.
    EXPECT_EQ(setVolume(id, false, 0.5f), VolumeResult::InternalError)
        << Pa_GetDeviceInfo(id)->name;
    EXPECT_EQ(AlsaMixer::setControlVolume("no_such_control", 1, false, 0.5f),
              VolumeResult::InternalError);
}

TEST(DeviceVolume, CardDevicesUseTheCardsControlPluginsTheirOwnName) {
    const struct {
        const char* device;
        const char* control;
    } cases[] = {
        {"HDA Intel PCH: ALC3246 Analog (hw:0,0)", "hw:0"},
        {"USB Audio CODEC: Audio (hw:2,0)", "hw:2"},
        {"pulse", "pulse"},
        {"kestro_sink", "kestro_sink"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlsaMixer::controlName(c.device), c.control);
}
