#include "ModemFactory.h"

#include "CDemodulator.h"
#include "CModulator.h"
#include "ModemCatalog.h"
#include "ModemTypes.h"

namespace {

struct ModeEntry {
    const char* name;
    Mode mode;
};

const ModeEntry Modes[] = {
    {"BPSK", BPSK}, {"QPSK", QPSK}, {"RTTY", RTTY}, {"RTTY2", RTTY2}, {"MFSK16", MFSK16},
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

Mode modeNamed(const QString& mode) {
    const ModeEntry* entry = find(mode);
    return entry != nullptr ? entry->mode : BPSK;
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
    CDemodulator* demodulator = ModemCatalog::createDemodulator(entry->mode);
    if (!demodulator->Init(ModemCatalog::demodulatorSampleRate(entry->mode),
                           ModemCatalog::demodulatorBlockSize(entry->mode))) {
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
    if (entry == nullptr)
        return nullptr;
    CModulator* modulator =
        ModemCatalog::createModulator(entry->mode, ToolSampleRate, options.freq, buffer);
    ExtraParameter extra = extraFrom(options);
    modulator->setParameter(PARAM_EXTRA, &extra);
    return modulator;
}
