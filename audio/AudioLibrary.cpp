#include "AudioLibrary.h"

#include <portaudio.h>

bool AudioLibrary::initialize() {
    return Pa_Initialize() == paNoError;
}

int AudioLibrary::terminate() {
    return Pa_Terminate();
}

int PortAudioDeviceList::deviceCount() const {
    return Pa_GetDeviceCount();
}

bool PortAudioDeviceList::deviceChannels(int index, int& maxInputChannels,
                                         int& maxOutputChannels) const {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (info == nullptr)
        return false;
    maxInputChannels = info->maxInputChannels;
    maxOutputChannels = info->maxOutputChannels;
    return true;
}

QString PortAudioDeviceList::deviceName(int index) const {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (info == nullptr || info->name == nullptr)
        return QString();
    return QString::fromUtf8(info->name);
}
