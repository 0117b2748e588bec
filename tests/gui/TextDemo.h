/*
 * Test fixture for transmitting in text demo mode. SetUp resets the global settings, selects demo
 * type 1 and points the demo file at a two-line file of zeros written into the temporary home.
 * demoOut reads the samples of Demo.out from that same home, and it marks the test failed, but
 * still returns, when the file cannot be read.
 */
#ifndef KESTRO_TEST_TEXTDEMO_H
#define KESTRO_TEST_TEXTDEMO_H

#include "Parameter.h"
#include "RecordingReader.h"
#include "TempHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

// Transmitting in text demo mode in a temporary home: the source reads silence, the sink
// writes Demo.out.
class TextDemo : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        settings.DemoMode = true;
        settings.DemoTypeNumber = 1;
        QFile silence(Home.file("silence.txt"));
        ASSERT_TRUE(silence.open(QIODevice::WriteOnly));
        silence.write("0\n0\n");
        settings.DemoFile = silence.fileName();
    }
    void TearDown() override { settings = Parameter(); }

    std::vector<double> demoOut() {
        std::vector<double> samples;
        int rate = 0;
        QString error;
        EXPECT_TRUE(readRecording(Home.file("Demo.out"), &samples, &rate, &error))
            << error.toStdString();
        return samples;
    }

    TempHome Home;
};

#endif
