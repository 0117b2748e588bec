#ifndef KESTRO_RTTYRECEIVER_H
#define KESTRO_RTTYRECEIVER_H

#include "CDemodulator.h"

#include <cmath>

// What both Baudot receivers share: the channel's RTTY options, the signal quality behind
// the squelch, and the letters/figures state of the text received.
class RTTYReceiver : public CDemodulator {
    Q_OBJECT
public:
    ~RTTYReceiver() override = default;

    int getSquelchValue() override;
    double get2RxFrequency() override;
    void setParameter(RxTxParameterType type, void* value) override;
    void* getParameter(RxTxParameterType type) override;

public slots:
    // A new frequency retunes the detector; the same one leaves it as it is.
    void setRxFrequency(double frequency) override;

protected:
    RTTYReceiver() = default;

    // The tones moved (frequency or spacing): the detector must follow.
    virtual void retune() = 0;

    // Both tone magnitudes together below this hold no signal worth a bit: the quality only
    // decays on them, and no frame starts on them.
    static constexpr float SignalFloor = 0.5f;
    // Tones fade in and out over a bit: a window down to a quarter of the `reference` one
    // (a bit before it) holds the tail of a signal, not a bit of it.
    static bool holdsSignal(float amplitude, float reference) {
        return amplitude > SignalFloor && amplitude > reference / 4;
    }

    // Smooths the contrast of one decided bit into the quality: `sum` is the two tones'
    // amplitudes added, `difference` their difference (any sign). A weak bit only decays it.
    void updateQuality(float sum, float difference);
    void clearQuality();
    // A fresh start: letters, no CR just printed.
    void clearText();
    bool squelched() const;
    int baudot_code(char code);
    // Decodes a received code and prints the character, squelch permitting; CR prints a
    // line break and a LF right after it prints nothing.
    void emitCode(int code);
    // Prints a marker, squelch permitting.
    void emitMarker(const char* text);

    // Where a character frame fits best, among the positions first..last of its start bit:
    // the start bit space, the bit before it and the stop bit mark, every bit clear of the
    // slicer. The sampling phase of one edge alone is what noise moves; the whole frame
    // holds it. `markness(i)` is above 0 for mark at position i and 0 where nothing is
    // known; bits lie `pitch` positions apart, `stopBit` of them after the start bit.
    template <class Markness>
    static float frameFit(const Markness& markness, long c, long pitch, int stopBit) {
        float fit = markness(c - pitch) - markness(c) + markness(c + stopBit * pitch);
        for (int k = 1; k < stopBit; ++k)
            fit += std::fabs(markness(c + k * pitch));
        return fit;
    }
    template <class Markness>
    static long bestFrameStart(const Markness& markness, long first, long last, long pitch,
                               int stopBit) {
        return bestFrameStart(markness, first, last, pitch, stopBit, [](long) { return true; });
    }
    // As above among the positions `acceptable(c)` allows; first - 1 when it allows none.
    template <class Markness, class Acceptable>
    static long bestFrameStart(const Markness& markness, long first, long last, long pitch,
                               int stopBit, const Acceptable& acceptable) {
        long best = first - 1;
        float bestFit = 0.0f;
        for (long c = first; c <= last; ++c) {
            if (!acceptable(c))
                continue;
            const float fit = frameFit(markness, c, pitch, stopBit);
            if (best < first || fit > bestFit) {
                bestFit = fit;
                best = c;
            }
        }
        return best;
    }

    // Settings
    ExtraParameter Extra; // reverse 0/1, parity 0..2, spacing in Hz, stop bits 0..2

    // Running state
    float Quality = 0.0f;         // 0..1: smoothed tone contrast of the bits decided
    float PreviousQuality = 0.0f; // Quality before its last update
    int Figures = 0;              // 1 after FIGS until LTRS or a space, else 0
    bool AfterCr = false;         // the last character printed was a CR
};

#endif
