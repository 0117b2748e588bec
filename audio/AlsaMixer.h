#ifndef KESTRO_ALSAMIXER_H
#define KESTRO_ALSAMIXER_H

#include <string>

// Device volume on the ALSA mixer: the control device behind an audio library device and the
// volume element of each direction, set linearly over the element's range.
namespace AlsaMixer {
// The ALSA control name for a device name of the audio library: "hw:N" for a card's
// "... (hw:N,M)", else the PCM name itself (a plugin with a control of the same name).
std::string controlName(const std::string& deviceName);

// Sets channel 0 (all channels of the element), 1 (left) or 2 (right) of the capture or
// playback volume; VolumeResult::NoError or VolumeResult::InternalError.
int setControlVolume(const std::string& control, int channel, bool isInput, float volume);

// The same for a device id of the audio library (ALSA devices only).
int setDeviceVolume(int deviceId, int channel, bool isInput, float volume);
} // namespace AlsaMixer

#endif
