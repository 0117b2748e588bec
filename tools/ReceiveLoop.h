#ifndef KESTRO_RECEIVELOOP_H
#define KESTRO_RECEIVELOOP_H

#include "DecimatingFilter.h"
#include "PowerSpectrum.h"

#include <vector>

class CDemodulator;

// Runs blocks of 4096 samples through demodulators as reception does: decimate by 2, hand
// each demodulator its block and the previous block's power spectrum, then compute the
// spectrum of this block.
class ReceiveLoop {
public:
    static constexpr int BlockSize = 4096;

    ReceiveLoop();

    // demodulator is lent; decimated selects the 2048-sample block (PSK modes).
    void add(CDemodulator* demodulator, bool decimated);
    void processBlock(const double* samples);
    // Whole recording in blocks; a partial last block is completed with zeros.
    void run(const std::vector<double>& samples);

    const double* spectrum() const { return Spectrum.bins(); }

private:
    struct Channel {
        CDemodulator* demodulator;
        bool decimated;
    };

    DecimatingFilter Filter;
    PowerSpectrum Spectrum;
    std::vector<Channel> Channels;
    double Input[BlockSize] = {};
    double Decimated[BlockSize / 2] = {};
    double PreviousSpectrum[PowerSpectrum::Size] = {};
};

#endif
