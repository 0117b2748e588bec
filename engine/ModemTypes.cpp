#include "ModemTypes.h"

QString modeName(int mode) {
    switch (mode) {
    case BPSK:
        return QStringLiteral("BPSK");
    case QPSK:
        return QStringLiteral("QPSK");
    case RTTY:
        return QStringLiteral("RTTY");
    case MFSK16:
        return QStringLiteral("MFSK16");
    case RTTY2:
        return QStringLiteral("RTTY2");
    default:
        return QStringLiteral("undefined");
    }
}
