#ifndef KESTRO_RECEIVECHANNEL_H
#define KESTRO_RECEIVECHANNEL_H

#include "ModemTypes.h"

// What the receive chain feeds each block: a demodulator whose mode picks the block it takes,
// linked to the next one in the chain's order.
class ReceiveChannel {
public:
    virtual ~ReceiveChannel() = default;
    virtual Mode getModulationType() const = 0;
    // Hands the demodulator one block and the previous block's power spectrum.
    virtual void processInput(double* samples, double* spectrum) = 0;
    // Null at the tail.
    virtual ReceiveChannel* getNextChannel() const = 0;
};

#endif
