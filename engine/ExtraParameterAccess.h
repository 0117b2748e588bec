#ifndef KESTRO_EXTRAPARAMETERACCESS_H
#define KESTRO_EXTRAPARAMETERACCESS_H

#include "ModemTypes.h"

// Stores one word (reverse, spacing, parity) or the whole record into the RTTY options.
// False when the type selects nothing or the value is missing.
bool storeExtraParameter(ExtraParameter& extra, RxTxParameterType type, const void* value);

// Address of the selected word; reverse and the whole record both give the record.
void* extraParameterAddress(ExtraParameter& extra, RxTxParameterType type);

#endif
