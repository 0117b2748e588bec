#ifndef KESTRO_TEST_PULSEENVIRONMENT_H
#define KESTRO_TEST_PULSEENVIRONMENT_H

#include "AudioTestHome.h"
#include "PulseServer.h"

#include <gtest/gtest.h>

// A private PulseAudio server for a whole test binary, its null sink and the sink's monitor
// offered to the audio library as the devices "kestro_sink" and "kestro_monitor". Without the
// pulseaudio program (a PipeWire desktop, where installing it would replace pipewire-pulse)
// nothing is started and each test skips.
class PulseEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    // Skips the running test, from its fixture's SetUp, when there is no server.
    void skipWithoutServer() const;

    AudioTestHome* home = nullptr;
    PulseServer* server = nullptr;
    int sink = -1;
    int monitor = -1;

private:
    QString unavailable;
};

#endif
