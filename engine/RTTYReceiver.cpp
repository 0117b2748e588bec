/*
 * Shared receiver helpers. updateQuality smooths each bit's tone contrast into Quality, which
 * feeds both the reported squelch value and squelched. emitCode and emitMarker print through that
 * squelch, with Figures carrying the shift between codes and AfterCr collapsing a CR LF pair.
 */
#include "RTTYReceiver.h"

#include "BaudotTables.h"
#include "ExtraParameterAccess.h"
#include "SaturatingInt.h"

#include <cmath>

int RTTYReceiver::getSquelchValue() {
    return saturatingInt(Quality * 100.0f);
}

double RTTYReceiver::get2RxFrequency() {
    return RxFrequency + Extra.spacing;
}

void RTTYReceiver::setParameter(RxTxParameterType type, void* value) {
    const int spacing = Extra.spacing;
    if (storeExtraParameter(Extra, type, value) && Extra.spacing != spacing)
        retune();
}

void* RTTYReceiver::getParameter(RxTxParameterType type) {
    return extraParameterAddress(Extra, type);
}

void RTTYReceiver::setRxFrequency(double frequency) {
    if (frequency == RxFrequency)
        return;
    RxFrequency = frequency;
    retune();
}

void RTTYReceiver::updateQuality(float sum, float difference) {
    PreviousQuality = Quality;
    // PreviousQuality was just set to Quality, so the weights add up: 0.95 of the old value plus
    // 0.05 of the contrast. From 0.4, a bit whose difference equals its sum gives 0.43, and a weak
    // bit scales the value by 0.8.
    if (sum > SignalFloor)
        Quality = 0.7f * Quality + 0.25f * PreviousQuality + 0.05f * std::fabs(difference) / sum;
    else
        Quality = 0.5f * Quality + 0.3f * PreviousQuality;
}

void RTTYReceiver::clearQuality() {
    Quality = 0.0f;
    PreviousQuality = 0.0f;
}

void RTTYReceiver::clearText() {
    Figures = 0;
    AfterCr = false;
}

bool RTTYReceiver::squelched() const {
    return Squelch && static_cast<unsigned>(saturatingInt(Quality * 100.0f)) <=
                          static_cast<unsigned>(Threshold);
}

int RTTYReceiver::baudot_code(char code) {
    return baudotDecode(code, Figures);
}

void RTTYReceiver::emitCode(int code) {
    const int c = baudot_code(static_cast<char>(code));
    if (c <= 0)
        return; // shifts and blanks leave a CR LF pair together
    // CR already broke the line, so the LF of a CR LF adds no second break.
    const bool secondBreak = AfterCr && (code & 0x1f) == BaudotLf;
    const bool shown = !squelched();
    // AfterCr is set only by a shown CR, so a CR hidden by the squelch cannot swallow the next
    // shown LF.
    AfterCr = shown && (code & 0x1f) == BaudotCr;
    if (shown && !secondBreak)
        emit newSymbol(static_cast<char>(c));
}

void RTTYReceiver::emitMarker(const char* text) {
    if (squelched())
        return;
    AfterCr = false;
    for (; *text != 0; ++text)
        emit newSymbol(*text);
}
