/*
 * Adds one row per mode from BPSK to RTTY2, so the row index equals the mode.
 */
#include "ModeRows.h"

#include "ModemTypes.h"

#include <QListWidget>

void insertModeRows(QListWidget* list) {
    for (int mode = BPSK; mode <= RTTY2; ++mode)
        list->insertItem(mode, modeName(mode));
}
