#ifndef KESTRO_FECCODER_H
#define KESTRO_FECCODER_H

#include <array>

namespace feccode {

constexpr std::array<unsigned char, 256> parityTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int ones = 0;
        for (int v = i; v != 0; v >>= 1)
            ones += v & 1;
        t[i] = ones & 1;
    }
    return t;
}

} // namespace feccode

// Rate 1/2 convolutional encoder, constraint length 7 (polynomials 0x6D and 0x4F).
class FECCoder {
public:
    // Two coded bits for one input bit: parity under 0x6D in bit 1, under 0x4F in bit 0.
    int FECEncode(int bit);

    // Parity of each byte value: 1 when it has an odd number of set bits.
    static constexpr std::array<unsigned char, 256> Partab = feccode::parityTable();

private:
    unsigned int Register = 0;
};

#endif
