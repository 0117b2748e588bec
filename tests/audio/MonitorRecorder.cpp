/*
 * Opens the device for reading in the constructor and, only when that succeeds, starts a thread
 * that moves whole blocks into samples until done is set. stop joins the thread before closing the
 * device and returning samples, so samples is read only after the thread has ended.
 */
#include "MonitorRecorder.h"

#include "AudioTestHome.h"

#include <chrono>

MonitorRecorder::MonitorRecorder(int device) : sound(-1) {
    selectInputDevice(device);
    opened = sound.open_Device_read(&message);
    if (opened)
        reader = std::thread([this] { run(); });
}

bool MonitorRecorder::waitUntilRunning() {
    // Waits for up to ten seconds.
    for (int i = 0; i < 1000 && !running; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return running;
}

std::vector<double> MonitorRecorder::stop() {
    if (reader.joinable()) {
        done = true;
        reader.join();
        sound.close_Device();
    }
    return samples;
}

void MonitorRecorder::run() {
    std::vector<double> block(CSound::BlockSize);
    while (!done) {
        // Drains every complete block before sleeping 20 ms.
        while (sound.getSamples(block.data(), CSound::BlockSize) == CSound::BlockSize) {
            samples.insert(samples.end(), block.begin(), block.end());
            running = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
