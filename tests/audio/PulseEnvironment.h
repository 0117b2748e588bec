#ifndef KESTRO_TEST_PULSEENVIRONMENT_H
#define KESTRO_TEST_PULSEENVIRONMENT_H

#include "AudioTestHome.h"
#include "PulseServer.h"

#include <gtest/gtest.h>

// A private PulseAudio server for a whole test binary, its null sink and the sink's monitor
// offered to the audio library as the devices "kestro_sink" and "kestro_monitor".
class PulseEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    AudioTestHome* home = nullptr;
    PulseServer* server = nullptr;
    int sink = -1;
    int monitor = -1;
};

#endif
