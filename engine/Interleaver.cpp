/*
 * Each bit k shifts into its own register and is read back 3 - k symbols later.
 */
#include "Interleaver.h"

int Interleaver::interleave(int symbol) {
    int result = 0;
    for (int k = 0; k < 4; ++k) {
        Registers[k] = (Registers[k] << 1) | ((symbol >> k) & 1);
        result |= ((Registers[k] >> (3 - k)) & 1) << k;
    }
    return result;
}
