/*
 * Gives audio tests a temporary home holding an .asoundrc, keeps sound servers from being spawned,
 * and brings the audio library up in start() and down in the destructor. Devices are chosen by
 * writing a one-entry list into the global settings. Raw stereo files are converted to and from
 * floats by plain memory copies.
 */
#include "AudioTestHome.h"

#include "AudioLibrary.h"
#include "Parameter.h"

#include <QFile>
#include <cstring>
#include <portaudio.h>

AudioTestHome::~AudioTestHome() {
    // Terminates only after a successful initialize.
    if (started)
        AudioLibrary::terminate();
    // Unset so later code does not point at a configuration file that the deleted home no longer
    // holds.
    qunsetenv("PULSE_CLIENTCONFIG");
}

void AudioTestHome::writeAsoundrc(const QByteArray& text) const {
    QFile f(home.file(".asoundrc"));
    // A file that cannot be opened is skipped without a report.
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

bool AudioTestHome::start() {
    // Probing ALSA's pulse devices must not spawn a sound server in the temporary home.
    QFile conf(home.file("client.conf"));
    if (conf.open(QIODevice::WriteOnly))
        conf.write("autospawn = no\n");
    conf.close();
    qputenv("PULSE_CLIENTCONFIG", home.file("client.conf").toLocal8Bit());
    // The same holds for JACK: probing must not start its server.
    qputenv("JACK_NO_START_SERVER", "1");
    started = AudioLibrary::initialize();
    return started;
}

int AudioTestHome::deviceId(const char* name) {
    for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        // Takes the first device with a matching name; entries without info are skipped.
        if (info != nullptr && std::strcmp(info->name, name) == 0)
            return i;
    }
    return -1;
}

void selectInputDevice(int id) {
    // InputDevice is an index into the list, so 0 selects the one id just stored.
    settings.InputDeviceIds.reset(new int[1]{id});
    settings.NumberOfInputDevices = 1;
    settings.InputDevice = 0;
}

void selectOutputDevice(int id) {
    settings.OutputDeviceIds.reset(new int[1]{id});
    settings.NumberOfOutputDevices = 1;
    settings.OutputDevice = 0;
}

QByteArray framesToBytes(const std::vector<float>& frames) {
    return QByteArray(reinterpret_cast<const char*>(frames.data()),
                      static_cast<qsizetype>(frames.size() * sizeof(float)));
}

std::vector<float> bytesToFrames(const QByteArray& bytes) {
    // Trailing bytes that do not make a whole float are dropped: 10 bytes give 2 floats.
    std::vector<float> frames(static_cast<std::size_t>(bytes.size()) / sizeof(float));
    std::memcpy(frames.data(), bytes.constData(), frames.size() * sizeof(float));
    return frames;
}
