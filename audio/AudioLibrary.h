#ifndef KESTRO_AUDIOLIBRARY_H
#define KESTRO_AUDIOLIBRARY_H

#include "AudioDeviceList.h"

// Start-up and shut-down of the sound library, and its device list for the settings.
namespace AudioLibrary {
// True when the library initialised.
bool initialize();
// Result code of the library's shut-down (0 on success).
int terminate();
} // namespace AudioLibrary

class PortAudioDeviceList : public AudioDeviceList {
public:
    int deviceCount() const override;
    bool deviceChannels(int index, int& maxInputChannels, int& maxOutputChannels) const override;
    QString deviceName(int index) const override;
};

#endif
