/*
 * Turns tool options into the program's modem objects. A mode name is resolved through
 * ModemCatalog, the modulator or demodulator is created for that mode, and the RTTY settings go in
 * one ExtraParameter through setParameter. The caller owns the returned object.
 */
#include "ModemFactory.h"

#include "CDemodulator.h"
#include "CModulator.h"
#include "ModemCatalog.h"

namespace {

ExtraParameter extraFrom(const ToolOptions& options) {
    ExtraParameter extra;
    extra.reverse = options.reverse ? 1 : 0;
    extra.parity = options.parity;
    extra.spacing = options.shift;
    extra.stopbits = options.stopbits;
    return extra;
}

} // namespace

Mode toolMode(const QString& mode) {
    Mode named = BPSK;
    // The lookup's result is ignored, so an unknown name leaves the BPSK default in place.
    ModemCatalog::modeNamed(mode, &named);
    return named;
}

CDemodulator* makeDemodulator(const QString& name, const ToolOptions& options) {
    Mode mode;
    if (!ModemCatalog::modeNamed(name, &mode))
        return nullptr;
    CDemodulator* demodulator = ModemCatalog::createDemodulator(mode);
    // Init runs before any tuning. On failure the object is deleted here, so the caller gets
    // either an initialised demodulator or null.
    if (!demodulator->Init(ModemCatalog::demodulatorSampleRate(mode),
                           ModemCatalog::demodulatorBlockSize(mode))) {
        delete demodulator;
        return nullptr;
    }
    demodulator->tuneRxFrequency(options.freq);
    demodulator->setAfc(options.afc);
    demodulator->setSquelch(options.squelch);
    demodulator->setThreshold(options.threshold);
    ExtraParameter extra = extraFrom(options);
    demodulator->setParameter(PARAM_EXTRA, &extra);
    return demodulator;
}

CModulator* makeModulator(const QString& name, const ToolOptions& options, CTxBuffer* buffer) {
    Mode mode;
    if (!ModemCatalog::modeNamed(name, &mode))
        return nullptr;
    CModulator* modulator =
        ModemCatalog::createModulator(mode, ModemCatalog::SampleRate, options.freq, buffer);
    ExtraParameter extra = extraFrom(options);
    modulator->setParameter(PARAM_EXTRA, &extra);
    return modulator;
}
