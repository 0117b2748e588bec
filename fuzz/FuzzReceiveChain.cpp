// Any bytes as settings and 16-bit samples through the receive chain with one demodulator of
// every mode; nothing may crash or reach undefined behaviour, and the squelch levels stay ints.
#include "CDemodulator.h"
#include "ModemCatalog.h"
#include "ReceiveChain.h"
#include "ReceiveChannel.h"
#include "WavFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int Modes = 5;
constexpr int Block = ModemCatalog::BlockSize;
constexpr size_t MaxBlocks = 6;

// A receive channel that hands each block to its own demodulator of one mode and points to the
// next channel, forming a list that starts at channels[0].
class Channel : public ReceiveChannel {
public:
    Channel(Mode mode, Channel* next) : ModeServed(mode), Next(next) {
        Demodulator.reset(ModemCatalog::createDemodulator(mode));
        Demodulator->Init(ModemCatalog::demodulatorSampleRate(mode),
                          ModemCatalog::demodulatorBlockSize(mode));
    }
    Mode getModulationType() const override { return ModeServed; }
    void processInput(double* samples, double* spectrum) override {
        Demodulator->ProcessInput(samples, spectrum);
        // The squelch value is computed on every block and then dropped.
        Demodulator->getSquelchValue();
    }
    ReceiveChannel* getNextChannel() const override { return Next; }

    std::unique_ptr<CDemodulator> Demodulator;
    Mode ModeServed;
    Channel* Next;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Header: frequency (2 bytes), then AFC, wide AFC, squelch, reverse, shift byte.
    if (size < 7)
        return 0;
    // A little-endian 16-bit value folded below 6000: bytes 0x70 0x17 give 6000, and so 0.
    const double frequency = (data[0] | data[1] << 8) % 6000;
    const bool afc = data[2] & 1, wideAfc = data[3] & 1, squelch = data[4] & 1;
    // Bit 0, bits 1-2 and bits 3-4 of byte 5, and 20 plus four times byte 6 fill the fields in
    // order.
    const ExtraParameter extra{data[5] & 1, data[5] >> 1 & 3, 20 + data[6] * 4, data[5] >> 3 & 3};
    data += 7;
    size -= 7;

    std::unique_ptr<Channel> channels[Modes];
    // Built from the last mode down, so that each channel can take the next one's pointer when it
    // is constructed.
    for (int m = Modes - 1; m >= 0; --m) {
        channels[m] =
            std::make_unique<Channel>(Mode(m), m + 1 < Modes ? channels[m + 1].get() : nullptr);
        CDemodulator* d = channels[m]->Demodulator.get();
        d->setRxFrequency(frequency);
        d->setAfc(afc);
        d->setAFCWide(wideAfc);
        d->setSquelch(squelch);
        // Each demodulator is given its own copy of the shared extra settings.
        ExtraParameter e = extra;
        d->setParameter(PARAM_EXTRA, &e);
    }
    ReceiveChain chain;
    chain.Init();
    // At most 6 blocks of whole 16-bit samples; an odd trailing byte is dropped.
    const size_t samples = std::min(size / 2, MaxBlocks * Block);
    std::vector<double> block(Block);
    // The start == 0 test runs one all-zero block for an empty input; a last partial block is
    // padded with zeros.
    for (size_t start = 0; start < samples || start == 0; start += Block) {
        std::fill(block.begin(), block.end(), 0.0);
        for (size_t i = 0; i < Block && start + i < samples; ++i)
            block[i] = WavFile::sample(data + 2 * (start + i), false);
        chain.Process(block.data(), channels[0].get());
        if (samples == 0)
            break;
    }
    return 0;
}
