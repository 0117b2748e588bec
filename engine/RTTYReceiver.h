#ifndef KESTRO_RTTYRECEIVER_H
#define KESTRO_RTTYRECEIVER_H

#include "CDemodulator.h"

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

    // Smooths the contrast of one decided bit into the quality: `sum` is the two tones'
    // amplitudes added, `difference` their difference (any sign). A weak bit only decays it.
    void updateQuality(float sum, float difference);
    void clearQuality();
    bool squelched() const;
    int baudot_code(char code);
    // Decodes a received code and prints the character, squelch permitting.
    void emitCode(int code);
    // Prints a marker, squelch permitting.
    void emitMarker(const char* text);

    // Settings
    ExtraParameter Extra; // reverse 0/1, parity 0..2, spacing in Hz, stop bits 0..2

    // Running state
    float Quality = 0.0f;         // 0..1: smoothed tone contrast of the bits decided
    float PreviousQuality = 0.0f; // Quality before its last update
    int Figures = 0;              // 1 after FIGS until LTRS or a space, else 0
};

#endif
