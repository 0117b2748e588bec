#include "ModemFactory.h"

#include "BPSKModulator.h"
#include "BPskDemodulator.h"
#include "ModemTypes.h"
#include "QPskDemodulator.h"
#include "QPskModulator.h"

namespace {

struct ModeEntry {
    const char* name;
    bool decimated; // takes the 2048-sample block at 5512.5 samples per second
    CDemodulator* (*demodulator)();
    CModulator* (*modulator)(double frequency, CTxBuffer* buffer);
};

// One entry per mode; a mode without a transmitter has a null modulator.
const ModeEntry Modes[] = {
    {"BPSK", true, []() -> CDemodulator* { return new BPskDemodulator; },
     [](double f, CTxBuffer* b) -> CModulator* { return new BPSKModulator(ToolSampleRate, f, b); }},
    {"QPSK", true, []() -> CDemodulator* { return new QPskDemodulator; },
     [](double f, CTxBuffer* b) -> CModulator* { return new QPskModulator(ToolSampleRate, f, b); }},
};

const ModeEntry* find(const QString& mode) {
    for (const ModeEntry& entry : Modes) {
        if (mode.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

ExtraParameter extraFrom(const ToolOptions& options) {
    ExtraParameter extra;
    extra.reverse = options.reverse ? 1 : 0;
    extra.parity = options.parity;
    extra.spacing = options.shift;
    extra.stopbits = options.stopbits;
    return extra;
}

} // namespace

bool modeUsesDecimated(const QString& mode) {
    const ModeEntry* entry = find(mode);
    return entry != nullptr && entry->decimated;
}

bool isKnownMode(const QString& mode) {
    return find(mode) != nullptr;
}

QStringList knownModes() {
    QStringList names;
    for (const ModeEntry& entry : Modes)
        names << QLatin1String(entry.name);
    return names;
}

CDemodulator* makeDemodulator(const QString& mode, const ToolOptions& options) {
    const ModeEntry* entry = find(mode);
    if (entry == nullptr)
        return nullptr;
    CDemodulator* demodulator = entry->demodulator();
    const bool ready = entry->decimated ? demodulator->Init(ToolSampleRate / 2.0, ToolBlockSize / 2)
                                        : demodulator->Init(ToolSampleRate, ToolBlockSize);
    if (!ready) {
        delete demodulator;
        return nullptr;
    }
    demodulator->setRxFrequency(options.freq);
    demodulator->setAfc(options.afc);
    demodulator->setSquelch(options.squelch);
    demodulator->setThreshold(options.threshold);
    ExtraParameter extra = extraFrom(options);
    demodulator->setParameter(PARAM_EXTRA, &extra);
    return demodulator;
}

CModulator* makeModulator(const QString& mode, const ToolOptions& options, CTxBuffer* buffer) {
    const ModeEntry* entry = find(mode);
    if (entry == nullptr || entry->modulator == nullptr)
        return nullptr;
    CModulator* modulator = entry->modulator(options.freq, buffer);
    ExtraParameter extra = extraFrom(options);
    modulator->setParameter(PARAM_EXTRA, &extra);
    return modulator;
}
