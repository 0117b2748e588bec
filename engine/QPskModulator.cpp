#include "QPskModulator.h"

#include "CTxBuffer.h"

QPskModulator::QPskModulator(int SampleRate, double frequency, CTxBuffer* buffer)
    : PSKModulator(SampleRate, frequency, buffer) {}

int QPskModulator::GetNextSymbol() {
    int s = ConvolutionCodeTable[ShiftWord & 31u];
    ShiftWord = static_cast<std::uint16_t>(ShiftWord << 1);
    if (FlushLeft > 0) {
        --FlushLeft;
        return FlushLeft == 0 ? RampDown : s;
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
                s = ToZero;
            } else if (c == TX_END) {
                if (characterOpen || ShiftWord != 0)
                    FlushLeft = FlushSymbols;
                else
                    s = RampDown;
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
