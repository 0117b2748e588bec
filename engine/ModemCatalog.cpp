/*
 * Builds every modem from one table with one entry per mode, whose factory pointers create the
 * right demodulator or modulator with new and hand it to the caller. Lookups walk the table by
 * mode value. Factories and block settings fall back to the first entry, BPSK, for values outside
 * it, while receiveName reports such values as undefined.
 */
#include "ModemCatalog.h"

#include "BPSKModulator.h"
#include "BPskDemodulator.h"
#include "MFSKDemodulator.h"
#include "MFSKModulator.h"
#include "QPskDemodulator.h"
#include "QPskModulator.h"
#include "RTTY2Demodulator.h"
#include "RTTYDemodulator.h"
#include "RTTYModulator.h"

namespace {

// The caller owns the object, which is returned uninitialised.
template <class T> CDemodulator* demodulator() {
    return new T();
}

template <class T> CModulator* modulator(int sampleRate, double frequency, CTxBuffer* buffer) {
    return new T(sampleRate, frequency, buffer);
}

struct ModeEntry {
    Mode mode;
    const char* receiveName;
    const char* transmitName;
    bool decimated; // takes the decimated block
    CDemodulator* (*makeDemodulator)();
    CModulator* (*makeModulator)(int, double, CTxBuffer*);
};

// In the order of the enumeration.
constexpr ModeEntry Modes[] = {
    {BPSK, "BPSK", "BPSK", true, demodulator<BPskDemodulator>, modulator<BPSKModulator>},
    {QPSK, "QPSK", "QPSK", true, demodulator<QPskDemodulator>, modulator<QPskModulator>},
    {RTTY, "RTTY", "RTTY", false, demodulator<RTTYDemodulator>, modulator<RTTYModulator>},
    {MFSK16, "MFSK16", "MFSK16", false, demodulator<MFSKDemodulator>, modulator<MFSKModulator>},
    {RTTY2, "RTTY2", "RTTY", false, demodulator<RTTY2Demodulator>, modulator<RTTYModulator>},
};

// Searches by value rather than by index, so the table's order does not matter here; it returns
// null for any value absent from the table, such as 7.
const ModeEntry* known(int mode) {
    for (const ModeEntry& entry : Modes)
        if (entry.mode == mode)
            return &entry;
    return nullptr;
}

// Unknown values are served like BPSK.
const ModeEntry& served(int mode) {
    // Falling back to Modes[0] means a value of 9 builds a BPSK demodulator and reports BPSK's
    // decimated 2048-sample block.
    const ModeEntry* entry = known(mode);
    return entry != nullptr ? *entry : Modes[0];
}

bool isRtty(int mode) {
    return mode == RTTY || mode == RTTY2;
}

} // namespace

QString ModemCatalog::receiveName(int mode) {
    const ModeEntry* entry = known(mode);
    return entry != nullptr ? QLatin1String(entry->receiveName) : QStringLiteral("undefined");
}

QString ModemCatalog::transmitName(int mode) {
    return QLatin1String(served(mode).transmitName);
}

bool ModemCatalog::modeNamed(const QString& name, Mode* mode) {
    for (const ModeEntry& entry : Modes) {
        // Compares only against the receive names, so "rtty" gives RTTY and "RTTY2" gives RTTY2;
        // RTTY2's transmit name is never matched.
        if (name.compare(QLatin1String(entry.receiveName), Qt::CaseInsensitive) == 0) {
            *mode = entry.mode;
            return true;
        }
    }
    return false;
}

QStringList ModemCatalog::modeNames() {
    QStringList names;
    for (const ModeEntry& entry : Modes)
        names << QLatin1String(entry.receiveName);
    return names;
}

bool ModemCatalog::usesDecimatedBlocks(int mode) {
    return served(mode).decimated;
}

double ModemCatalog::demodulatorSampleRate(int mode) {
    // Example: MFSK16 is not decimated, so its demodulator runs at 11025 per second on 4096-sample
    // blocks; BPSK gets 5512.5 and 2048.
    return usesDecimatedBlocks(mode) ? DecimatedSampleRate : SampleRate;
}

int ModemCatalog::demodulatorBlockSize(int mode) {
    return usesDecimatedBlocks(mode) ? DecimatedBlockSize : BlockSize;
}

CDemodulator* ModemCatalog::createDemodulator(int mode) {
    return served(mode).makeDemodulator();
}

CModulator* ModemCatalog::createModulator(int mode, int sampleRate, double frequency,
                                          CTxBuffer* buffer) {
    return served(mode).makeModulator(sampleRate, frequency, buffer);
}

CModulator* ModemCatalog::createTransmitter(int mode, double frequency, CTxBuffer* buffer,
                                            const ExtraParameter* rttyOptions) {
    CModulator* made = createModulator(mode, SampleRate, frequency, buffer);
    // Only the RTTY modulators get the options, and a null pointer leaves the modulator's own
    // settings; setParameter is handed a pointer to a local copy, not to the caller's struct.
    if (isRtty(mode) && rttyOptions != nullptr) {
        ExtraParameter options = *rttyOptions;
        made->setParameter(PARAM_EXTRA, &options);
    }
    return made;
}
