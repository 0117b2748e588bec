/*
 * Produces Baudot FSK samples from buffered text. CalcSignal counts samples and asks getNextBit
 * for each new bit. getNextBit frames the characters that getChar takes from the buffer through
 * Char2Baudot. calcNextSample turns each bit into a sample of one shared oscillator. init resets
 * that oscillator's phase and tone steps, and it runs again on any parameter change.
 */
#include "RTTYModulator.h"

#include "CTxBuffer.h"
#include "ExtraParameterAccess.h"

#include <cmath>

RTTYModulator::RTTYModulator(int SampleRate, double frequency, CTxBuffer* buffer)
    : CModulator(SampleRate, buffer), Carrier(frequency) {
    SamplesPerBit = SampleRate / Baud;
    StopLength = Extra.stopbits;
    // Starting at SamplesPerBit makes the very first sample fetch a bit.
    SampleCount = SamplesPerBit;
    init();
}

void RTTYModulator::init() {
    const double upper = Carrier + Extra.spacing;
    // Mark (bit 1) is the upper tone unless reversed off.
    ToneFrequency[0] = Extra.reverse != 0 ? Carrier : upper;
    ToneFrequency[1] = Extra.reverse != 0 ? upper : Carrier;
    // Switching tones only swaps the rotation step, so the phase runs on unbroken across bit
    // edges.
    for (int b = 0; b < 2; ++b) {
        const double w = 2.0 * M_PI * ToneFrequency[b] / SampleRate;
        StepCos[b] = std::cos(w);
        StepSin[b] = std::sin(w);
    }
    OscRe = 1.0;
    OscIm = 0.0;
}

void RTTYModulator::setParameter(RxTxParameterType type, void* value) {
    storeExtraParameter(Extra, type, value);
    init();
    StopLength = Extra.stopbits;
}

// CalcSignal fetches the next bit when SampleCount reaches SamplesPerBit, so a negative start
// stretches the stop bit. At 245 samples per bit, one and a half stop bits start at -122 and last
// 367 samples, and two start at -245 and last 490.
int RTTYModulator::stopSamples() const {
    switch (StopLength) {
    case 0:
        return 0;
    case 2:
        return -SamplesPerBit;
    default:
        return -(SamplesPerBit / 2);
    }
}

int RTTYModulator::CalcSignal(double* block, int n) {
    for (int i = 0; i < n; ++i) {
        if (SampleCount >= SamplesPerBit)
            CurrentBit = getNextBit();
        // Once getNextBit has ended the transmission, the block stops here unwritten, and any
        // result below n tells the caller it finished.
        if (TxStatus == Status::Ended)
            return i == 0 ? 0 : -(i - 1);
        block[i] = calcNextSample(CurrentBit);
        ++SampleCount;
    }
    return n;
}

double RTTYModulator::calcNextSample(unsigned int bit) {
    const int b = bit ? 1 : 0;
    const double re = OscRe * StepCos[b] - OscIm * StepSin[b];
    const double im = OscRe * StepSin[b] + OscIm * StepCos[b];
    // First-order pull back to the unit circle keeps the amplitude from drifting.
    const double g = 2.0 - (re * re + im * im);
    OscRe = re * g;
    OscIm = im * g;
    return OscRe;
}

unsigned int RTTYModulator::getNextBit() {
    SampleCount = 0;
    // Lead-in is two mark bits. The second one also fetches the first character, and an empty
    // buffer leaves NextCharacter to try again.
    if (TxStatus == Status::LeadIn) {
        if (BitCount == 0) {
            ++BitCount;
            return 1;
        }
        FrameState = Frame::StartBit;
        TxStatus = Status::Sending;
        CurrentCode = getChar();
        if (CurrentCode == TX_END) {
            TxStatus = Status::Ended;
            CurrentCode = 0;
        } else if (CurrentCode < 0) {
            FrameState = Frame::NextCharacter;
            CurrentCode = 0;
        }
        return 1;
    }
    if (TxStatus != Status::Sending)
        return 1;
    switch (FrameState) {
    case Frame::StartBit:
        FrameState = Frame::DataBits;
        BitCount = 0;
        return 0;
    case Frame::DataBits: {
        const unsigned int bit = CurrentCode & 1;
        CurrentCode >>= 1;
        if (++BitCount >= static_cast<unsigned int>(DataBits))
            FrameState = Frame::StopBit;
        return bit;
    }
    case Frame::StopBit:
        FrameState = Frame::NextCharacter;
        SampleCount = stopSamples();
        return 1;
    case Frame::NextCharacter:
        break;
    }
    const int code = getChar();
    // A queued character skips the StartBit state: the 0 returned here is its start bit.
    if (code >= 0) {
        CurrentCode = code;
        FrameState = Frame::DataBits;
        BitCount = 0;
        return 0;
    }
    // Nothing queued: an idle mark bit, then a frame of code 0.
    CurrentCode = 0;
    if (code == TX_END)
        TxStatus = Status::Ended;
    else
        FrameState = Frame::StartBit;
    return 1;
}

int RTTYModulator::getChar() {
    if (PendingCode != 0) {
        const int code = PendingCode;
        PendingCode = 0;
        return code;
    }
    int reported = 0;
    int code = 0;
    // Zero codes, which Char2Baudot gives for unencodable characters, are dropped and the next
    // character is read.
    do {
        int c = Buffer->getTxChar();
        if (c > 0) {
            reported = c;
            if (c > 127)
                c -= 128;
            code = Char2Baudot(c);
        } else {
            code = c;
        }
    } while (code == 0);
    if (reported >= 1 && reported <= 127)
        emit charSend(static_cast<char>(reported));
    return code < 0 && code != TX_END ? TX_EMPTY : code;
}

int RTTYModulator::Char2Baudot(int c) {
    if (c < 1 || c > 127)
        return 0;
    const BaudotSendEntry& entry = BaudotSend[c];
    if (!entry.encodable)
        return 0;
    // Shift starts at ShiftNone, so the first letter always brings a LTRS. The shifted character's
    // own code waits in PendingCode for the next getChar.
    if (entry.shift == ShiftLetters && Shift != ShiftLetters) {
        Shift = ShiftLetters;
        PendingCode = entry.code;
        return BaudotLtrs;
    }
    if (entry.shift == ShiftFigures && Shift != ShiftFigures) {
        Shift = ShiftFigures;
        PendingCode = entry.code;
        return BaudotFigs;
    }
    // Receivers fall back to letters on a space, so a figure after it needs a new FIGS.
    if (c == ' ')
        Shift = ShiftLetters;
    return entry.code;
}
