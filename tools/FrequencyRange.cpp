#include "FrequencyRange.h"

#include "CPskDemodulator.h"
#include "ModemCatalog.h"

namespace {
// Tones keep a margin of a little more than one RTTY filter bin (45 Hz) from 0 Hz and from
// the Nyquist frequency, and PSK's sidebands (±31 Hz) fit inside it.
constexpr double LowestTone = 50.0;
constexpr double HighestTone = 5400.0;
constexpr double MfskSpan = 15 * 15.625;
} // namespace

FrequencyRange frequencyRange(Mode mode, bool transmit, int shift) {
    switch (mode) {
    case RTTY:
    case RTTY2:
        return {LowestTone, HighestTone - shift};
    case MFSK16:
        return {LowestTone, HighestTone - MfskSpan};
    default:
        if (transmit)
            return {LowestTone, HighestTone};
        return {CPskDemodulator::MinRxFrequency, CPskDemodulator::MaxRxFrequency};
    }
}

QString frequencyProblem(Mode mode, bool transmit, int shift, double freq) {
    const FrequencyRange range = frequencyRange(mode, transmit, shift);
    if (freq >= range.low && freq <= range.high)
        return QString();
    const bool rtty = mode == RTTY || mode == RTTY2;
    return QString("--freq %1 Hz is outside %2..%3 Hz, what %4 can %5%6")
        .arg(freq)
        .arg(range.low)
        .arg(range.high)
        .arg(ModemCatalog::receiveName(mode))
        .arg(transmit ? "send" : "receive")
        .arg(rtty ? QString(" with a shift of %1 Hz").arg(shift) : QString());
}
