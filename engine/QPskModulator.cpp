#include "QPskModulator.h"

#include "CTxBuffer.h"

QPskModulator::QPskModulator(int SampleRate, double frequency, CTxBuffer* buffer)
    : PSKModulator(SampleRate, frequency, buffer) {}

int QPskModulator::GetNextSymbol() {
    int s = ConvolutionCodeTable[ShiftWord & 31u];
    ShiftWord = static_cast<std::uint16_t>(ShiftWord << 1);
    if (FlushLeft > 0) {
        --FlushLeft;
        return s;
    }
    if (VaricodeWord == 0) {
        if (SeparatorDue) {
            SeparatorDue = false;
        } else {
            const bool characterOpen = CharacterOpen;
            const int c = GetChar();
            if (c >= 0) {
                VaricodeWord = VARICODE_TABLE[c & 0xff];
            } else if (c == TX_POSTAMBLE) {
                // The steady carrier is what the code makes of a run of 1 bits: the decoder
                // follows it as it followed the text. A ramp-down or a jump to phase state 0
                // is no sequence of the code, and noise turns what the decoder makes of it
                // into a character after the text.
                ShiftWord |= 1u;
            } else if (c == TX_END) {
                if (TxState == TxEnded)
                    s = RampDown; // not played: the transmission ends at this boundary
                else if (characterOpen || ShiftWord != 0)
                    FlushLeft = FlushSymbols;
            }
        }
    } else {
        if ((VaricodeWord & 0x8000u) != 0)
            ShiftWord |= 1u;
        VaricodeWord = static_cast<std::uint16_t>(VaricodeWord << 1);
        if (VaricodeWord == 0)
            SeparatorDue = true;
    }
    return s;
}
