/*
 * Maps a received code back to its character by searching the whole table.
 */
#include "MFSKVaricode.h"

int MFSKVaricode::decode(unsigned int code) {
    for (int c = 0; c < 256; ++c)
        if (varicode[c] == code)
            return c;
    return -1;
}
