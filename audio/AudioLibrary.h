#ifndef KESTRO_AUDIOLIBRARY_H
#define KESTRO_AUDIOLIBRARY_H

#include "AudioDeviceList.h"

#include <functional>
#include <portaudio.h>

// Start-up and shut-down of the sound library, and its device list for the settings.
namespace AudioLibrary {
// True when the library initialised.
bool initialize();
// Result code of the library's shut-down (0 on success). Waits a little for a lost stream's
// close; while one still hangs, the library is left as it is.
int terminate();
// Aborts and closes a stream whose device may no longer answer on a thread of its own, so that
// nothing waits for the device; then calls `release` there.
void closeLostStream(PaStream* stream, std::function<void()> release);
// True while such a close has not returned.
bool closingLostStream();
} // namespace AudioLibrary

class PortAudioDeviceList : public AudioDeviceList {
public:
    int deviceCount() const override;
    bool deviceChannels(int index, int& maxInputChannels, int& maxOutputChannels) const override;
    QString deviceName(int index) const override;
};

#endif
