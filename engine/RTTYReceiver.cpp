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
    if (sum > 0.5f)
        Quality = 0.7f * Quality + 0.25f * PreviousQuality + 0.05f * std::fabs(difference) / sum;
    else
        Quality = 0.5f * Quality + 0.3f * PreviousQuality;
}

void RTTYReceiver::clearQuality() {
    Quality = 0.0f;
    PreviousQuality = 0.0f;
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
    if (c > 0 && !squelched())
        emit newSymbol(static_cast<char>(c));
}

void RTTYReceiver::emitMarker(const char* text) {
    if (squelched())
        return;
    for (; *text != 0; ++text)
        emit newSymbol(*text);
}
