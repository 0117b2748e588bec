#ifndef KESTRO_DEVICEVOLUME_H
#define KESTRO_DEVICEVOLUME_H

// Volume of the sound devices themselves (not of the samples), by the audio library's device id.
// Results are the audio library's classic error codes, kept as our own constants.
namespace VolumeResult {
constexpr int NoError = 0;
constexpr int InvalidChannelCount = -9999;
constexpr int InvalidDeviceId = -9997;
constexpr int InternalError = -9987;
constexpr int HostError = -10000;
} // namespace VolumeResult

// Channel 0 is the device's master, 1 and 2 its left and right channels.
using VolumeHost = int (*)(int deviceId, int channel, bool isInput, float volume);

// Input: channels 0, 1 and 2; output: channels 1 and 2. The result of the last call.
int setVolume(int deviceId, bool input, float volume);

// Checks the device id, the volume (0 to 1) and the channel, then asks the platform.
int setDeviceInputVolume(int deviceId, int channel, float volume);
int setDeviceOutputVolume(int deviceId, int channel, float volume);

int hostSetInputVolume(int deviceId, int channel, float volume);
int hostSetOutputVolume(int deviceId, int channel, float volume);
// The platform call: NoError, InternalError when refused, HostError before the library is up.
int hostSetVolume(int deviceId, int channel, bool isInput, float volume);

// Replaces the platform call (tests count the calls); nullptr restores the mixer.
VolumeHost setVolumeHost(VolumeHost host);

#endif
