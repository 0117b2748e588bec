#ifndef KESTRO_DEINTERLEAVER_H
#define KESTRO_DEINTERLEAVER_H

// Receive counterpart of one Interleaver stage, over four '0'/'1' characters. Character r
// carries symbol bit 3 - r, which the sender delayed by r symbols; delaying it by 3 - r here
// makes every bit 3 symbols late.
class Deinterleaver {
public:
    Deinterleaver();

    // Replaces the four characters in place by their delayed counterparts.
    void deinterleave(unsigned char* bits);

private:
    unsigned char Matrix[4][4];
};

#endif
