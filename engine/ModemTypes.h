#ifndef KESTRO_MODEMTYPES_H
#define KESTRO_MODEMTYPES_H

#include <QString>

// A fixed underlying type: values outside the list (served like BPSK) are defined.
enum Mode : int { BPSK = 0, QPSK = 1, RTTY = 2, MFSK16 = 3, RTTY2 = 4 };

// Name shown for a receiving mode (the catalogue's); any other value is "undefined".
QString modeName(int mode);

// RTTY options of a channel; four 32-bit words, in this order.
struct ExtraParameter {
    int reverse = 1;   // mark and space exchanged
    int parity = 0;    // 0 none, 1 odd, 2 even
    int spacing = 170; // mark-space spacing in Hz
    int stopbits = 1;  // 0 one, 1 one and a half, 2 two
};

enum RxTxParameterType : int {
    PARAM_REVERSE = 0,
    PARAM_SPACING = 1,
    PARAM_PARITY = 2,
    PARAM_EXTRA = 3
};

enum BUTTONSTATUS : int { STATUS_IDLE = 0, STATUS_TRANSMITTING = 1, STATUS_RECEIVING = 2 };

#endif
