#ifndef KESTRO_AUDIODEVICELIST_H
#define KESTRO_AUDIODEVICELIST_H

#include <QString>

// What the operating record and the settings need to know of the audio library's devices.
// The audio subsystem implements it on the sound library; tests give a fixed list.
class AudioDeviceList {
public:
    virtual ~AudioDeviceList() = default;
    // Number of devices the library knows; below 1 means none.
    virtual int deviceCount() const = 0;
    // Channel counts of device `index`; false when the library has no description for it.
    virtual bool deviceChannels(int index, int& maxInputChannels, int& maxOutputChannels) const = 0;
    // The name the library gives device `index`; empty when it has no description for it.
    virtual QString deviceName(int index) const = 0;
};

#endif
