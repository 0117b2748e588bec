#ifndef KESTRO_CSOUND_H
#define KESTRO_CSOUND_H

#include "Input.h"
#include "ModemCatalog.h"

#include <QElapsedTimer>
#include <atomic>
#include <memory>
#include <portaudio.h>

// Three blocks shared with the audio callbacks. Each index is moved by one side only; the
// producer counts a block after storing it and the consumer counts it off after copying it out.
struct BlockRing {
    BlockRing() = default;
    ~BlockRing() { delete[] blockBuffer; }
    BlockRing(const BlockRing&) = delete;
    BlockRing& operator=(const BlockRing&) = delete;

    float* blockBuffer = nullptr;
    int writePosition = 0;
    int readPosition = 0;
    std::atomic<int> blocksQueued{0};
    int bufferLength = 0;
    // Stream time at which the last block handed to the library will have been played; the
    // library keeps playing its own buffers after the ring has run empty.
    std::atomic<double> playedUntil{0.0};
    // Silent periods the library has asked for since the last block: once they exceed its
    // buffers, the last block has left them even on a device that runs unpaced.
    std::atomic<int> silentPeriods{0};
};

// The sound card through the audio library: one stream, capture or playback.
class CSound : public Input {
public:
    static constexpr int BlockSize = ModemCatalog::BlockSize;
    static constexpr int RingBlocks = 3;
    static constexpr double SampleRate = ModemCatalog::SampleRate;

    explicit CSound(int pttDescriptor);
    ~CSound() override;

    bool open_Device_read(QString* message) override;
    bool open_Device_write(QString* message) override;
    bool close_Device() override;
    int getSamples(double* samples, int count) override;
    int putSamples(double* samples, int count) override;
    void PTT(bool on) override;
    // A capture stream that has failed, gone inactive or delivered nothing for a few seconds.
    bool stopped() override;
    QString deviceName() const override;

    static int inputCallback(const void* input, void* output, unsigned long frameCount,
                             const PaStreamCallbackTimeInfo* timeInfo,
                             PaStreamCallbackFlags statusFlags, void* userData);
    static int outputCallback(const void* input, void* output, unsigned long frameCount,
                              const PaStreamCallbackTimeInfo* timeInfo,
                              PaStreamCallbackFlags statusFlags, void* userData);

    // The user data handed to both callbacks.
    BlockRing* blockRing() { return ring.get(); }

private:
    PaError openStream(const PaStreamParameters* in, const PaStreamParameters* out,
                       PaStreamCallback* callback);
    void drainPlayback();
    void waitUntilPlayed();

    int started;
    int outputMode;
    bool startFailed = false; // the playback stream refused to start
    bool captureLost = false; // the capture stream stopped by itself
    int device = -1;          // the library's id of the open device
    QElapsedTimer sinceBlock; // since the capture last delivered a block
    PaStream* stream;
    std::unique_ptr<BlockRing> ring;
};

#endif
