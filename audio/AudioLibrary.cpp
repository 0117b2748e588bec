#include "AudioLibrary.h"

#include <alsa/asoundlib.h>
#include <cstdlib>
#include <dlfcn.h>
#include <portaudio.h>

namespace {

// The sound libraries report every device they probe and do not find on the terminal. What
// matters to the operator comes back as an error code, and the program says it in its own
// messages.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietJack(const char*) {}

void quietenProbing() {
    snd_lib_error_set_handler(quietAlsa);
    // Without a server, the JACK host would try to start one; an operator's own choice stays.
    setenv("JACK_NO_START_SERVER", "1", 0);
    // The JACK library comes with the audio library's JACK host, when it was built with one.
    using SetReporter = void (*)(void (*)(const char*));
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
        if (auto set = reinterpret_cast<SetReporter>(dlsym(RTLD_DEFAULT, name)))
            set(quietJack);
    }
}

} // namespace

bool AudioLibrary::initialize() {
    quietenProbing();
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
