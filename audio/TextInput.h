#ifndef KESTRO_TEXTINPUT_H
#define KESTRO_TEXTINPUT_H

#include "DemoFile.h"
#include "Input.h"

// Demo source reading one decimal sample value per line from the file named in settings, in a
// loop; as a sink it writes the samples to "Demo.out" the same way. Numbers are always read and
// written with a decimal point, whatever the user's locale.
class TextInput : public Input {
public:
    static constexpr int LineBufferSize = 128;

    explicit TextInput(int pttDescriptor);
    ~TextInput() override;

    bool open_Device_read(QString* message) override;
    bool open_Device_write(QString* message) override;
    bool close_Device() override;
    // Always the count while the file loops; read once through, the values left, then 0.
    int getSamples(double* samples, int count) override;
    int putSamples(double* samples, int count) override;
    void PTT(bool on) override;

    // Off: the file is read once, for tools that decode a recording.
    void setLooping(bool on) { looping = on; }

private:
    enum class Line { Complete, EndOfFile, Unreadable };
    Line collectLine();
    double lineValue();

    int fileDescriptor;
    DemoFile source;
    char line[LineBufferSize + 1];
    int lineLength = 0;
    bool looping = true;
    bool warnedRange = false;
    bool warnedLines = false;
};

#endif
