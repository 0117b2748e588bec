#ifndef KESTRO_CDEMODULATOR_H
#define KESTRO_CDEMODULATOR_H

#include "ModemTypes.h"

#include <QObject>
#include <algorithm>
#include <complex>

// Base of every demodulator: Init once, then one ProcessInput per receive tick.
class CDemodulator : public QObject {
    Q_OBJECT
public:
    CDemodulator();
    ~CDemodulator() override = default;

    virtual void ProcessInput(double* samples, double* spectrum) = 0;
    virtual double get2RxFrequency();
    virtual bool Init(double SampleRate, int BlockSize) = 0;
    virtual std::complex<float>* getPhasePointer();
    virtual int getSquelchValue() = 0;
    virtual bool getAFC();
    virtual bool getSquelchState();
    virtual int getThreshold();
    virtual float getIMD();
    virtual void setParameter(RxTxParameterType type, void* value);
    virtual void* getParameter(RxTxParameterType type);

    double getRxFrequency() const { return RxFrequency; }
    // The frequency the operator chose (click, typed value, dialog); the AFC keeps within its
    // capture range of it, so a quiet channel cannot wander off to another station.
    double getTunedFrequency() const { return TunedFrequency; }
    bool getAFCWide() const { return AFCWide; }
    void setAFCWide(bool on) { AFCWide = on; }

public slots:
    virtual void setAfc(bool on);
    // Retunes the receiver; the AFC and the display's whole-hertz write-back come here.
    virtual void setRxFrequency(double frequency);
    // The operator tunes: retunes and makes the frequency the one the AFC is held to.
    void tuneRxFrequency(double frequency);
    void setThreshold(int threshold) { Threshold = threshold; }
    void setSquelch(bool on) { Squelch = on; }

signals:
    void newSymbol(char c);

protected:
    // Where the AFC may take the receiver: no further than `range` Hz from the tuned frequency.
    double withinCaptureRange(double frequency, double range) const {
        return std::clamp(frequency, TunedFrequency - range, TunedFrequency + range);
    }

    // Settings of the channel.
    bool AFC = true;     // follow the signal's frequency
    bool AFCWide = true; // wide capture range of the AFC (PSK: found in the spectrum)
    bool Squelch = true; // hold back text while the signal level is below Threshold
    int Threshold = 50;  // squelch threshold on the 0..100 level scale
    // Running state.
    double RxFrequency = 1000.0;    // Hz, moved by the AFC
    double TunedFrequency = 1000.0; // Hz, where the operator set the channel
};

#endif
