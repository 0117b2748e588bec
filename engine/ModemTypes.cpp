/*
 * Mode names come from the catalogue, so both always agree.
 */
#include "ModemTypes.h"

#include "ModemCatalog.h"

QString modeName(int mode) {
    return ModemCatalog::receiveName(mode);
}
