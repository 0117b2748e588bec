#ifndef KESTRO_FREQUENCYRANGE_H
#define KESTRO_FREQUENCYRANGE_H

#include "ModemTypes.h"

#include <QString>

// The --freq values a mode can use: the lowest tone (PSK: the carrier) in low..high Hz.
struct FrequencyRange {
    double low;
    double high;
};

// Receiving, PSK is held where its receiver clamps the frequency; otherwise every tone of the
// signal (RTTY: the tone and the one `shift` above it; MFSK16: 16 tones) stays clear of 0 Hz
// and of the Nyquist frequency.
FrequencyRange frequencyRange(Mode mode, bool transmit, int shift);

// Empty when `freq` lies in the range, otherwise the reason with the range.
QString frequencyProblem(Mode mode, bool transmit, int shift, double freq);

#endif
