// Starting the audio library on a machine without a sound card: the libraries' probing stays
// off the terminal.
#include "AudioLibrary.h"
#include "TempHome.h"

#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <portaudio.h>
#include <unistd.h>

namespace {

// What the process writes to its standard error while `run` runs.
template <class F> QByteArray standardErrorOf(F run) {
    QTemporaryFile capture;
    if (!capture.open())
        return "cannot capture";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}

} // namespace

TEST(AudioStartup, ProbingDevicesThatAreNotThereLeavesTheTerminalQuiet) {
    TempHome home;
    // A card that does not exist, on top of the system's own devices, makes ALSA complain.
    home.write(".asoundrc", "pcm.kestro_missing { type hw; card 7 }\n");
    home.write("client.conf", "autospawn = no\n");
    qputenv("PULSE_CLIENTCONFIG", home.file("client.conf").toLocal8Bit());
    qunsetenv("JACK_NO_START_SERVER");

    bool started = false;
    const QByteArray said = standardErrorOf([&] { started = AudioLibrary::initialize(); });
    ASSERT_TRUE(started);
    EXPECT_EQ(said.toStdString(), "");
    EXPECT_EQ(qgetenv("JACK_NO_START_SERVER"), "1") << "no JACK server is to be started";
    EXPECT_GE(Pa_GetDeviceCount(), 0);
    EXPECT_EQ(AudioLibrary::terminate(), paNoError);
    qunsetenv("PULSE_CLIENTCONFIG");
}
