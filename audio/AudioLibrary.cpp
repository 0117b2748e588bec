#include "AudioLibrary.h"

#include <alsa/asoundlib.h>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>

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

std::atomic<int> lostStreamsClosing{0};

// How long the shut-down waits for a lost stream's close.
constexpr int ShutdownPatience = 300; // polls of 10 ms

} // namespace

bool AudioLibrary::initialize() {
    quietenProbing();
    return Pa_Initialize() == paNoError;
}

int AudioLibrary::terminate() {
    for (int i = 0; i < ShutdownPatience && closingLostStream(); ++i)
        usleep(10000);
    if (closingLostStream())
        return paInternalError;
    return Pa_Terminate();
}

void AudioLibrary::closeLostStream(PaStream* stream, std::function<void()> release) {
    lostStreamsClosing.fetch_add(1);
    std::thread([stream, release = std::move(release)] {
        Pa_AbortStream(stream);
        Pa_CloseStream(stream);
        release();
        lostStreamsClosing.fetch_sub(1);
    }).detach();
}

bool AudioLibrary::closingLostStream() {
    return lostStreamsClosing.load() > 0;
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
