#ifndef KESTRO_TEST_AUDIOTESTHOME_H
#define KESTRO_TEST_AUDIOTESTHOME_H

#include "TempHome.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A temporary home whose .asoundrc defines the sound devices of a test; the audio library is
// started after the devices are written and shut down with the object.
class AudioTestHome {
public:
    AudioTestHome() = default;
    ~AudioTestHome();
    AudioTestHome(const AudioTestHome&) = delete;
    AudioTestHome& operator=(const AudioTestHome&) = delete;

    QString file(const QString& name) const { return home.file(name); }
    // Writes the ALSA configuration; call before start().
    void writeAsoundrc(const QByteArray& text) const;
    bool start();
    // The audio library's id of the device with this name, -1 when it has none.
    static int deviceId(const char* name);

private:
    TempHome home;
    bool started = false;
};

// Selects a device of the audio library as the only input or output of settings.
void selectInputDevice(int id);
void selectOutputDevice(int id);

// Interleaved stereo float frames as a raw file's bytes, and back.
QByteArray framesToBytes(const std::vector<float>& frames);
std::vector<float> bytesToFrames(const QByteArray& bytes);

#endif
