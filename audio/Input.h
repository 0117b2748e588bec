#ifndef KESTRO_INPUT_H
#define KESTRO_INPUT_H

#include <QString>

// A sample source (open_Device_read, getSamples) or sink (open_Device_write, putSamples) of
// 4096-sample blocks at 11025 samples/s; it also keys the transmitter.
class Input {
public:
    explicit Input(int pttDescriptor);
    virtual ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // False after replacing *message with a reason for the operator.
    virtual bool open_Device_read(QString* message) = 0;
    virtual bool open_Device_write(QString* message) = 0;
    virtual bool close_Device() = 0;
    // The count, or 0 when no complete block is ready; never waits.
    virtual int getSamples(double* samples, int count) = 0;
    // The count, or 0 when the sink is full and the block must be offered again.
    virtual int putSamples(double* samples, int count) = 0;
    virtual void PTT(bool on) = 0;

    // True once an open source will deliver no more blocks (its device went away), as opposed
    // to "not yet". Files never stop this way.
    virtual bool stopped() { return false; }
    // The device behind the object, for the operator; empty when there is none to name.
    virtual QString deviceName() const { return QString(); }
    // The errno of the last keying or unkeying, 0 when it worked or there are no lines.
    int pttFailure() const { return PttFailure; }

protected:
    // Keys or unkeys the lines of pttDescriptor, when there is one, keeping the outcome.
    void keyLines(bool on);

    int pttDescriptor;
    int PttFailure = 0;
};

#endif
