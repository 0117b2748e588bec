/*
 * Checks device volume requests and routes them to a replaceable host function, which defaults to
 * the ALSA mixer. The setDevice functions check each request in checkedVolume, then go through
 * hostSetVolume to that host. setVolume walks the channels of one direction, and setVolumeHost
 * swaps the host in and out.
 */
#include "DeviceVolume.h"

#include "AlsaMixer.h"

#include <portaudio.h>

namespace {
VolumeHost currentHost = AlsaMixer::setDeviceVolume;

int checkedVolume(int deviceId, int channel, bool isInput, float volume) {
    const int devices = Pa_GetDeviceCount();
    // Before the library is up it has no device table to check against.
    if (devices == paNotInitialized)
        return VolumeResult::HostError;
    if (deviceId < 0 || deviceId >= devices)
        return VolumeResult::InvalidDeviceId;
    // Written so that NaN is refused too.
    if (!(volume >= 0.0f && volume <= 1.0f))
        return VolumeResult::InternalError;
    // Only negative channels are refused here; a higher channel the device lacks is left for the
    // host to refuse.
    if (channel < 0)
        return VolumeResult::InvalidChannelCount;
    return isInput ? hostSetInputVolume(deviceId, channel, volume)
                   : hostSetOutputVolume(deviceId, channel, volume);
}
} // namespace

int setVolume(int deviceId, bool input, float volume) {
    int result = VolumeResult::NoError;
    if (input) {
        // Each call overwrites result, so an earlier channel's failure is lost unless the last
        // channel fails too.
        for (int channel = 0; channel <= 2; ++channel)
            result = setDeviceInputVolume(deviceId, channel, volume);
    } else {
        for (int channel = 1; channel <= 2; ++channel)
            result = setDeviceOutputVolume(deviceId, channel, volume);
    }
    return result;
}

int setDeviceInputVolume(int deviceId, int channel, float volume) {
    return checkedVolume(deviceId, channel, true, volume);
}

int setDeviceOutputVolume(int deviceId, int channel, float volume) {
    return checkedVolume(deviceId, channel, false, volume);
}

int hostSetInputVolume(int deviceId, int channel, float volume) {
    return hostSetVolume(deviceId, channel, true, volume);
}

int hostSetOutputVolume(int deviceId, int channel, float volume) {
    return hostSetVolume(deviceId, channel, false, volume);
}

int hostSetVolume(int deviceId, int channel, bool isInput, float volume) {
    // Checked again because the hostSet functions can be called without going through
    // checkedVolume.
    if (Pa_GetDeviceCount() == paNotInitialized)
        return VolumeResult::HostError;
    return currentHost(deviceId, channel, isInput, volume);
}

VolumeHost setVolumeHost(VolumeHost host) {
    // Returning the previous host lets a test put it back afterwards.
    VolumeHost previous = currentHost;
    currentHost = host != nullptr ? host : AlsaMixer::setDeviceVolume;
    return previous;
}
