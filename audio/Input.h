#ifndef KESTRO_INPUT_H
#define KESTRO_INPUT_H

class QString;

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

protected:
    int pttDescriptor;
};

#endif
