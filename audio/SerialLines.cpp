/*
 * Keys the transmitter by raising or dropping DTR and RTS through one replaceable modem-control
 * function; key sends each request through it, and setModemControl swaps it.
 */
#include "SerialLines.h"

#include <cerrno>
#include <sys/ioctl.h>

namespace {
int systemModemControl(int descriptor, unsigned long request, int* lines) {
    return ioctl(descriptor, request, lines);
}

SerialLines::ModemControl currentControl = systemModemControl;
} // namespace

int SerialLines::key(int descriptor, bool on) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    errno = 0;
    if (currentControl(descriptor, on ? TIOCMBIS : TIOCMBIC, &lines) >= 0)
        return 0;
    // A failure that leaves errno untouched still reports EIO, never 0.
    return errno != 0 ? errno : EIO;
}

SerialLines::ModemControl SerialLines::setModemControl(ModemControl control) {
    ModemControl previous = currentControl;
    currentControl = control != nullptr ? control : systemModemControl;
    return previous;
}
