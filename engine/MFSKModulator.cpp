/*
 * Turns the transmit buffer into MFSK16 tone numbers: each character's varicode bits, highest
 * first, pass through the FEC coder as two bits each, and every four coded bits go through the ten
 * interleaver stages to become one tone from 0 to 15, so a symbol may straddle two characters.
 * After the end marker, ten idle characters of value 0 are sent before -1 ends the stream.
 */
#include "MFSKModulator.h"

#include "CTxBuffer.h"

MFSKModulator::MFSKModulator(int SampleRate, double frequency, CTxBuffer* Buffer)
    : FSKModulator(SampleRate, Buffer) {
    setupTones(16, frequency, 15.625f);
}

int MFSKModulator::getToneNumber() {
    for (;;) {
        if (NeedCharacter) {
            int c = 0;
            if (FlushLeft == 0)
                return -1;
            if (FlushLeft > 0) {
                --FlushLeft;
            } else {
                const int v = Buffer->getTxChar();
                if (v == TX_END) {
                    FlushLeft = FlushCharacters - 1;
                } else if (v >= 0) {
                    c = v;
                    emit charSend(static_cast<char>(c));
                }
            }
            CurrentCode = MFSKVaricode::encode(static_cast<unsigned char>(c));
            Mask = 1u << 11;
            while ((CurrentCode & Mask) == 0)
                Mask >>= 1;
            NeedCharacter = 0;
        }
        while (Mask != 0 && CodedBits <= 3) {
            SymbolBits = SymbolBits * 4 + Coder.FECEncode((CurrentCode & Mask) != 0);
            CodedBits += 2;
            Mask >>= 1;
        }
        if (Mask == 0)
            NeedCharacter = 1;
        if (CodedBits == 4) {
            int b = SymbolBits;
            for (Interleaver& stage : Interleavers)
                b = stage.interleave(b);
            b &= 15;
            SymbolBits = 0;
            CodedBits = 0;
            // Each result bit is the XOR of its own bit and all higher bits: 6 (0110) gives 4
            // (0100).
            return b ^ (b >> 1) ^ (b >> 2) ^ (b >> 3);
        }
    }
}
