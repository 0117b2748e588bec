#include "Deinterleaver.h"

Deinterleaver::Deinterleaver() {
    for (auto& row : Matrix)
        for (unsigned char& cell : row)
            cell = '0';
}

void Deinterleaver::deinterleave(unsigned char* bits) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            Matrix[r][c] = Matrix[r][c + 1];
        Matrix[r][3] = bits[r];
        // Column c holds the input of 3 - c calls ago.
        bits[r] = Matrix[r][r];
    }
}
