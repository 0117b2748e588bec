#ifndef KESTRO_TEST_MONITORRECORDER_H
#define KESTRO_TEST_MONITORRECORDER_H

#include "CSound.h"

#include <QString>
#include <atomic>
#include <thread>
#include <vector>

// Captures from a sound device (a sink's monitor) on a thread of its own, as the receive timer
// would poll it.
class MonitorRecorder {
public:
    explicit MonitorRecorder(int device);
    ~MonitorRecorder() { stop(); }
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // The server delivers a new recording's first block late (about 2 s); true once it came.
    bool waitUntilRunning();
    // Ends the capture; everything recorded.
    std::vector<double> stop();

    bool opened = false;
    QString message;

private:
    void run();

    CSound sound;
    std::thread reader;
    std::atomic<bool> done{false};
    std::atomic<bool> running{false};
    std::vector<double> samples;
};

#endif
