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

bool ModemCatalog::usesDecimatedBlocks(int mode) {
    return mode != RTTY && mode != MFSK16 && mode != RTTY2;
}

double ModemCatalog::demodulatorSampleRate(int mode) {
    return usesDecimatedBlocks(mode) ? 5512.5 : 11025.0;
}

int ModemCatalog::demodulatorBlockSize(int mode) {
    return usesDecimatedBlocks(mode) ? 2048 : 4096;
}

CDemodulator* ModemCatalog::createDemodulator(int mode) {
    switch (mode) {
    case QPSK:
        return new QPskDemodulator();
    case RTTY:
        return new RTTYDemodulator();
    case MFSK16:
        return new MFSKDemodulator();
    case RTTY2:
        return new RTTY2Demodulator();
    default:
        return new BPskDemodulator();
    }
}

CModulator* ModemCatalog::createModulator(int mode, int sampleRate, double frequency,
                                          CTxBuffer* buffer) {
    switch (mode) {
    case QPSK:
        return new QPskModulator(sampleRate, frequency, buffer);
    case RTTY:
    case RTTY2:
        return new RTTYModulator(sampleRate, frequency, buffer);
    case MFSK16:
        return new MFSKModulator(sampleRate, frequency, buffer);
    default:
        return new BPSKModulator(sampleRate, frequency, buffer);
    }
}
