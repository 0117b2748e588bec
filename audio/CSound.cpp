#include "CSound.h"

#include "AudioLibrary.h"
#include "Parameter.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unistd.h>

namespace {
// A double factor, as the transmitter level was set against it.
constexpr double OutputGain = 0.6;
// A draining playback that plays nothing for this many 10 ms polls has stopped.
constexpr int DrainStallPolls = 150;
// Longest wait for the library's own buffers to play out, beyond their reported latency.
constexpr double PlayOutMargin = 1.0;
// A running capture that delivers no block for this long has stopped (a block is 372 ms).
constexpr qint64 CapturePatience = 3000; // ms

QString tr(const char* text) {
    return QCoreApplication::translate("CSound", text);
}

// The stream parameters for one direction: two float channels, the lowest latency offered.
PaStreamParameters streamParameters(int device, bool input) {
    PaStreamParameters p{};
    p.device = device;
    p.channelCount = 2;
    p.sampleFormat = paFloat32;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    if (info != nullptr)
        p.suggestedLatency = input ? info->defaultLowInputLatency : info->defaultLowOutputLatency;
    p.hostApiSpecificStreamInfo = nullptr;
    return p;
}

std::unique_ptr<BlockRing> newRing() {
    auto ring = std::make_unique<BlockRing>();
    ring->bufferLength = CSound::BlockSize * CSound::RingBlocks;
    ring->blockBuffer = new float[ring->bufferLength]();
    return ring;
}

// Opening a stream beside a close that hangs in the library would hang as well.
bool refuseWhileClosing(QString* message) {
    if (!AudioLibrary::closingLostStream())
        return false;
    *message = tr("A sound device that stopped answering is still being closed: try again once "
                  "it answers");
    return true;
}

int selectedDevice(int selected, int count, const std::shared_ptr<int[]>& ids) {
    if (selected < 0 || selected >= count || !ids)
        return -1;
    return ids[selected];
}
} // namespace

CSound::CSound(int pttDescriptor)
    : Input(pttDescriptor), started(0), outputMode(0), stream(nullptr) {
    ring = newRing();
}

CSound::~CSound() {
    // Owners close first; a stream left open would call back into freed memory.
    if (stream != nullptr) {
        Pa_AbortStream(stream);
        Pa_CloseStream(stream);
    }
}

PaError CSound::openStream(const PaStreamParameters* in, const PaStreamParameters* out,
                           PaStreamCallback* callback) {
    const PaError err =
        Pa_OpenStream(&stream, in, out, SampleRate, BlockSize, paClipOff, callback, ring.get());
    if (err != paNoError)
        stream = nullptr;
    return err;
}

bool CSound::open_Device_read(QString* message) {
    // A stream still open would go on calling back into the ring, and outlive us.
    if (stream != nullptr)
        close_Device();
    ring->readPosition = -BlockSize;
    outputMode = 0;
    ring->writePosition = 0;
    ring->blocksQueued.store(0);
    captureLost = false;
    device = selectedDevice(settings.InputDevice, settings.NumberOfInputDevices,
                            settings.InputDeviceIds);
    if (device < 0) {
        *message = tr("No Inputdevice available or Inputdevice not selected");
        return false;
    }
    if (refuseWhileClosing(message))
        return false;
    const PaStreamParameters in = streamParameters(device, true);
    const PaError err = openStream(&in, nullptr, inputCallback);
    if (err != paNoError) {
        *message = tr("Error opening stream \n") + QString::fromUtf8(Pa_GetErrorText(err));
        return false;
    }
    if (Pa_StartStream(stream) != paNoError) {
        // The caller deletes us without closing: free the device and the callback now.
        Pa_CloseStream(stream);
        stream = nullptr;
        *message = tr("Error , couldn't start stream");
        return false;
    }
    started = 1;
    sinceBlock.start();
    return true;
}

bool CSound::open_Device_write(QString* message) {
    if (stream != nullptr)
        close_Device();
    device = selectedDevice(settings.OutputDevice, settings.NumberOfOutputDevices,
                            settings.OutputDeviceIds);
    if (device < 0) {
        *message = tr("No Outputdevice available or Outputdevice not selected");
        return false;
    }
    if (refuseWhileClosing(message))
        return false;
    ring->writePosition = -BlockSize;
    outputMode = 1;
    ring->readPosition = 0;
    ring->blocksQueued.store(0);
    ring->playedUntil.store(0.0);
    ring->silentPeriods.store(0);
    startFailed = false;
    const PaStreamParameters out = streamParameters(device, false);
    if (openStream(nullptr, &out, outputCallback) != paNoError) {
        *message = tr("Error opening stream");
        return false;
    }
    // The stream starts with the first block offered.
    return true;
}

void CSound::drainPlayback() {
    int queued = ring->blocksQueued.load(std::memory_order_acquire);
    int stalled = 0;
    while (queued > 0 && stalled < DrainStallPolls && Pa_IsStreamActive(stream) == 1) {
        usleep(10000);
        const int now = ring->blocksQueued.load(std::memory_order_acquire);
        stalled = now < queued ? 0 : stalled + 1;
        queued = now;
    }
}

// Stopping the stream does not play out the library's buffers on every host (through ALSA's
// pulse plugin they are dropped), so wait until the last block's time has passed.
void CSound::waitUntilPlayed() {
    const PaStreamInfo* info = Pa_GetStreamInfo(stream);
    const double latency = info != nullptr ? info->outputLatency : 0.0;
    const double now = Pa_GetStreamTime(stream);
    double until = ring->playedUntil.load();
    // Without time stamps from the host: the last block went in just now, behind the latency.
    if (until <= 0.0)
        until = now + latency + BlockSize / SampleRate;
    const double deadline = now + latency + BlockSize / SampleRate + PlayOutMargin;
    const int bufferPeriods = static_cast<int>(std::ceil(latency * SampleRate / BlockSize));
    while (Pa_IsStreamActive(stream) == 1) {
        const double t = Pa_GetStreamTime(stream);
        if (t >= until || t >= deadline || t <= 0.0)
            break;
        if (ring->silentPeriods.load() > bufferPeriods + 2)
            break;
        usleep(10000);
    }
}

bool CSound::close_Device() {
    if (stream != nullptr) {
        bool lost = captureLost;
        if (outputMode && started) {
            drainPlayback();
            // Blocks the drain could not play out: the device plays no more.
            lost = ring->blocksQueued.load() > 0;
            if (!lost)
                waitUntilPlayed();
        }
        if (lost) {
            // Its device may never answer a stop or a close again: both go on elsewhere, with
            // the ring the callback may still write into until they return.
            BlockRing* orphan = ring.release();
            AudioLibrary::closeLostStream(stream, [orphan] { delete orphan; });
            ring = newRing();
        } else {
            if (started)
                Pa_StopStream(stream);
            Pa_CloseStream(stream);
        }
        stream = nullptr;
    }
    outputMode = 0;
    started = 0;
    return true;
}

int CSound::getSamples(double* samples, int count) {
    if (count != BlockSize || ring->blocksQueued.load(std::memory_order_acquire) <= 0)
        return 0;
    ring->readPosition += count;
    if (ring->readPosition >= ring->bufferLength)
        ring->readPosition = 0;
    const float* block = ring->blockBuffer + ring->readPosition;
    std::copy(block, block + count, samples);
    ring->blocksQueued.fetch_sub(1, std::memory_order_acq_rel);
    sinceBlock.start();
    return count;
}

bool CSound::stopped() {
    if (outputMode || stream == nullptr || started == 0)
        return false;
    if (ring->blocksQueued.load(std::memory_order_acquire) > 0)
        return false;
    if (Pa_IsStreamActive(stream) != 1 || sinceBlock.elapsed() >= CapturePatience)
        captureLost = true;
    return captureLost;
}

QString CSound::deviceName() const {
    const PaDeviceInfo* info = device >= 0 ? Pa_GetDeviceInfo(device) : nullptr;
    return info != nullptr ? QString::fromUtf8(info->name) : QString();
}

int CSound::putSamples(double* samples, int count) {
    // The library hangs in a second start after a failed one: nothing will play.
    if (startFailed)
        return 0;
    if (count != BlockSize ||
        ring->blocksQueued.load(std::memory_order_acquire) * BlockSize >= ring->bufferLength)
        return 0;
    ring->writePosition += count;
    if (ring->writePosition >= ring->bufferLength)
        ring->writePosition = 0;
    float* block = ring->blockBuffer + ring->writePosition;
    for (int i = 0; i < count; ++i)
        block[i] = static_cast<float>(samples[i]);
    ring->blocksQueued.fetch_add(1, std::memory_order_acq_rel);
    if (started == 0 && stream != nullptr) {
        if (Pa_StartStream(stream) != paNoError) {
            // Nothing plays the block: take it back (no callback runs yet) and refuse it, so
            // that the caller's bound on a sink that takes nothing applies.
            ring->blocksQueued.fetch_sub(1, std::memory_order_acq_rel);
            ring->writePosition -= count;
            if (ring->writePosition < 0)
                ring->writePosition += ring->bufferLength;
            startFailed = true;
            return 0;
        }
        started = 1;
    }
    return count;
}

void CSound::PTT(bool on) {
    keyLines(on);
}

int CSound::inputCallback(const void* input, void*, unsigned long frameCount,
                          const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    auto* r = static_cast<BlockRing*>(userData);
    if (frameCount != BlockSize || input == nullptr)
        return paContinue;
    // Three blocks waiting: the reader has fallen behind; queued blocks are never overwritten.
    if (r->blocksQueued.load(std::memory_order_acquire) * BlockSize >= r->bufferLength)
        return paContinue;
    const float* frames = static_cast<const float*>(input);
    float* block = r->blockBuffer + r->writePosition;
    for (int i = 0; i < BlockSize; ++i)
        block[i] = frames[2 * i];
    r->writePosition += BlockSize;
    if (r->writePosition >= r->bufferLength)
        r->writePosition -= r->bufferLength;
    r->blocksQueued.fetch_add(1, std::memory_order_acq_rel);
    return paContinue;
}

int CSound::outputCallback(const void*, void* output, unsigned long frameCount,
                           const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags,
                           void* userData) {
    auto* r = static_cast<BlockRing*>(userData);
    float* frames = static_cast<float*>(output);
    if (frames == nullptr)
        return paContinue;
    if (frameCount != BlockSize || r->blocksQueued.load(std::memory_order_acquire) <= 0) {
        // The library's buffer may hold the previous block: never send it twice.
        std::fill(frames, frames + 2 * frameCount, 0.0f);
        r->silentPeriods.fetch_add(1);
        return paContinue;
    }
    const float* block = r->blockBuffer + r->readPosition;
    for (int i = 0; i < BlockSize; ++i) {
        const float sample = static_cast<float>(block[i] * OutputGain);
        frames[2 * i] = sample;
        frames[2 * i + 1] = sample;
    }
    r->readPosition += BlockSize;
    if (r->readPosition >= r->bufferLength)
        r->readPosition = 0;
    if (timeInfo != nullptr && timeInfo->outputBufferDacTime > 0.0)
        r->playedUntil.store(timeInfo->outputBufferDacTime + BlockSize / SampleRate);
    r->silentPeriods.store(0);
    r->blocksQueued.fetch_sub(1, std::memory_order_acq_rel);
    return paContinue;
}
