/*
 * Gives the demodulator base its defaults: optional queries answer zero or null, and the setting
 * accessors read and write the shared fields.
 */
#include "CDemodulator.h"

CDemodulator::CDemodulator() : QObject(nullptr) {}

double CDemodulator::get2RxFrequency() {
    return 0.0;
}

std::complex<float>* CDemodulator::getPhasePointer() {
    return nullptr;
}

bool CDemodulator::getAFC() {
    return AFC;
}

bool CDemodulator::getSquelchState() {
    return Squelch;
}

int CDemodulator::getThreshold() {
    return Threshold;
}

float CDemodulator::getIMD() {
    return 0.0f;
}

// Every parameter type is ignored here, and getParameter answers null for all of them.
void CDemodulator::setParameter(RxTxParameterType, void*) {}

void* CDemodulator::getParameter(RxTxParameterType) {
    return nullptr;
}

void CDemodulator::setAfc(bool on) {
    AFC = on;
}

void CDemodulator::setRxFrequency(double frequency) {
    RxFrequency = frequency;
}

void CDemodulator::tuneRxFrequency(double frequency) {
    // This goes through the virtual setter, so a subclass's clamp applies before TunedFrequency is
    // copied.
    setRxFrequency(frequency);
    // A receiver may clamp what it is given; the anchor is where it actually listens.
    TunedFrequency = RxFrequency;
}
