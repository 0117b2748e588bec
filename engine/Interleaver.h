#ifndef KESTRO_INTERLEAVER_H
#define KESTRO_INTERLEAVER_H

// One stage of the MFSK16 diagonal interleaver over 4-bit symbols. Bit 3 passes undelayed and
// bit k is delayed by 3 - k symbols, the orientation every other MFSK16 station uses.
class Interleaver {
public:
    int interleave(int symbol);

private:
    unsigned int Registers[4] = {};
};

#endif
