/*
 * Turns queued characters into BPSK symbols, one per call. It shifts each varicode word out of
 * ShiftWord from the top bit down, and sends one reversal as a separator after each character.
 * Between characters it asks GetChar for the next code. An empty buffer sends reversals, the
 * postamble goes to zero and the end ramps down. A character still open gets its closing reversal
 * first. LastSymbol is kept for repeating.
 */
#include "BPSKModulator.h"

#include "CTxBuffer.h"

BPSKModulator::BPSKModulator(int SampleRate, double frequency, CTxBuffer* buffer)
    : PSKModulator(SampleRate, frequency, buffer) {}

int BPSKModulator::GetNextSymbol() {
    int s;
    if (RampDownDue) {
        RampDownDue = false;
        s = RampDown;
    } else if (ShiftWord == 0) {
        if (SeparatorDue) {
            SeparatorDue = false;
            s = Reversal;
        } else {
            const bool characterOpen = CharacterOpen;
            const int c = GetChar();
            if (c >= 0) {
                ShiftWord = VARICODE_TABLE[c & 0xff];
                s = Reversal;
            } else if (c == TX_EMPTY) {
                s = Reversal;
            } else if (c == TX_POSTAMBLE) {
                s = ToZero;
            } else if (c == TX_END) {
                // A receiver ends a character only on its second 0 bit.
                s = characterOpen ? Reversal : RampDown;
                RampDownDue = characterOpen;
            } else {
                // Any other negative code repeats the previous symbol.
                s = LastSymbol;
            }
        }
    } else {
        // Example: 0xB000 gives KeepPhase, Reversal, KeepPhase, KeepPhase; ShiftWord is then 0, so
        // the separator follows.
        const bool one = (ShiftWord & 0x8000u) != 0;
        ShiftWord = static_cast<std::uint16_t>(ShiftWord << 1);
        s = one ? KeepPhase : Reversal;
        if (ShiftWord == 0)
            SeparatorDue = true;
    }
    LastSymbol = static_cast<std::int8_t>(s);
    return s;
}
