/*
 * Stores the sample rate and the transmit buffer for subclasses; parameters are ignored by
 * default.
 */
#include "CModulator.h"

CModulator::CModulator(int SampleRate, CTxBuffer* Buffer)
    : QObject(nullptr), SampleRate(SampleRate), Buffer(Buffer) {}

void CModulator::setParameter(RxTxParameterType, void*) {}
