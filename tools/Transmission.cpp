/*
 * Drives a modulator through one transmission. The text becomes character codes, which are fed
 * into the transmit buffer whenever it has room, and each CalcSignal block goes to a sink until
 * the modulator reports the end. The vector overload only collects the sink's samples.
 */
#include "Transmission.h"

#include "CModulator.h"
#include "CTxBuffer.h"
#include "ModemCatalog.h"

std::vector<int> textCodes(const QString& text) {
    std::vector<int> codes;
    codes.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text)
        codes.push_back(ch.unicode() <= 0xff ? ch.unicode() : 0);
    return codes;
}

bool runTransmission(CModulator* modulator, CTxBuffer* buffer, const std::vector<int>& codes,
                     const AudioSink& sink) {
    constexpr int Block = ModemCatalog::BlockSize;
    // Generous bound: 16 symbols of 353 samples per character plus both ambles.
    const size_t maxBlocks = (codes.size() * 16 + 200) * 353 / Block + 16;
    size_t next = 0;
    bool endQueued = false;
    double block[Block];
    // maxBlocks caps the loop when the modulator never signals the end; reaching the cap still
    // returns true.
    for (size_t blocks = 0; blocks < maxBlocks; ++blocks) {
        while (!endQueued && !buffer->Filled()) {
            if (next < codes.size()) {
                // Inserted as text so that code 8 is a character, not a backspace.
                buffer->insert(QString(QChar(static_cast<char16_t>(codes[next++]))), 1);
            } else {
                buffer->insert(TX_END);
                endQueued = true;
            }
        }
        const int r = modulator->CalcSignal(block, Block);
        // A result below 1 marks the last block, and its magnitude counts the samples in it. For
        // example, -120 keeps 120 samples and ends the loop, and 0 keeps none.
        const int keep = r < 1 ? -r : r;
        if (!sink(block, keep))
            return false;
        if (r < 1)
            break;
    }
    return true;
}

std::vector<double> runTransmission(CModulator* modulator, CTxBuffer* buffer,
                                    const std::vector<int>& codes) {
    std::vector<double> audio;
    runTransmission(modulator, buffer, codes, [&audio](const double* samples, int count) {
        audio.insert(audio.end(), samples, samples + count);
        return true;
    });
    return audio;
}
