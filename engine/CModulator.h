#ifndef KESTRO_CMODULATOR_H
#define KESTRO_CMODULATOR_H

#include "ModemTypes.h"

#include <QObject>

class CTxBuffer;

// Base of every modulator: one CalcSignal per transmit tick until a result below 1,
// whose negation is the number of valid samples in the final block.
class CModulator : public QObject {
    Q_OBJECT
public:
    CModulator(int SampleRate, CTxBuffer* Buffer);
    ~CModulator() override = default;

    virtual void setParameter(RxTxParameterType type, void* value);
    virtual int CalcSignal(double* buffer, int n) = 0;

signals:
    void charSend(char c);

protected:
    int SampleRate;
    CTxBuffer* Buffer; // lent, never released here
};

#endif
