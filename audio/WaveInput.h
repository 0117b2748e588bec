#ifndef KESTRO_WAVEINPUT_H
#define KESTRO_WAVEINPUT_H

#include "DemoFile.h"
#include "Input.h"

// Demo source playing the WAV file named in settings in a loop; as a sink it swallows the audio.
class WaveInput : public Input {
public:
    explicit WaveInput(int pttDescriptor);
    ~WaveInput() override;

    bool open_Device_read(QString* message) override;
    bool open_Device_write(QString* message) override;
    bool close_Device() override;
    // Always the count while the file loops; read once through, the samples left, then 0.
    int getSamples(double* samples, int count) override;
    int putSamples(double* samples, int count) override;
    void PTT(bool on) override;

    // Off: the file is read once, for tools that decode a recording.
    void setLooping(bool on) { looping = on; }
    // The sample rate the header names (the samples are read at 11025/s whatever it says).
    int headerRate() const { return rate; }

private:
    bool refuse(QString* message, const QString& text);
    bool readSample(double* sample);

    off_t dataStart;
    off_t dataEnd = 0; // offset after the last whole sample
    off_t position = 0;
    int eightBit;
    DemoFile file;
    bool looping = true;
    int rate = 0;
};

#endif
