/*
 * A selector picks one field of ExtraParameter, either for writing through an untyped pointer or
 * for handing out its address. The pointed-to value must have the type the selector implies: int
 * for single words, the whole record for PARAM_EXTRA.
 */
#include "ExtraParameterAccess.h"

bool storeExtraParameter(ExtraParameter& extra, RxTxParameterType type, const void* value) {
    if (value == nullptr)
        return false;
    switch (type) {
    case PARAM_REVERSE:
        extra.reverse = *static_cast<const int*>(value);
        return true;
    case PARAM_SPACING:
        extra.spacing = *static_cast<const int*>(value);
        return true;
    case PARAM_PARITY:
        extra.parity = *static_cast<const int*>(value);
        return true;
    case PARAM_EXTRA:
        extra = *static_cast<const ExtraParameter*>(value);
        return true;
    }
    // Any selector outside the four handled cases stores nothing.
    return false;
}

void* extraParameterAddress(ExtraParameter& extra, RxTxParameterType type) {
    switch (type) {
    case PARAM_SPACING:
        return &extra.spacing;
    case PARAM_PARITY:
        return &extra.parity;
    case PARAM_REVERSE:
    case PARAM_EXTRA:
        return &extra;
    }
    return nullptr;
}
