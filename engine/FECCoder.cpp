/*
 * Only the low seven register bits reach the masks, so older bits drop out.
 */
#include "FECCoder.h"

int FECCoder::FECEncode(int bit) {
    Register = (Register << 1) | (bit > 0 ? 1u : 0u);
    return 2 * Partab[Register & 0x6D] + Partab[Register & 0x4F];
}
