#include "SerialLines.h"

#include <sys/ioctl.h>

namespace {
int systemModemControl(int descriptor, unsigned long request, int* lines) {
    return ioctl(descriptor, request, lines);
}

SerialLines::ModemControl currentControl = systemModemControl;
} // namespace

void SerialLines::key(int descriptor, bool on) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    currentControl(descriptor, on ? TIOCMBIS : TIOCMBIC, &lines);
}

SerialLines::ModemControl SerialLines::setModemControl(ModemControl control) {
    ModemControl previous = currentControl;
    currentControl = control != nullptr ? control : systemModemControl;
    return previous;
}
