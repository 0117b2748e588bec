#ifndef KESTRO_SERIALLINES_H
#define KESTRO_SERIALLINES_H

// Keying the transmitter on the DTR and RTS lines of a serial device.
namespace SerialLines {
// The modem-control request itself; replaceable so tests can see the requests. Like ioctl:
// -1 with errno set when the line refuses.
using ModemControl = int (*)(int descriptor, unsigned long request, int* lines);

// Sets (on) or clears both lines with one request; 0, or the errno of a refusal.
int key(int descriptor, bool on);

// Installs another request function and returns the one it replaces.
ModemControl setModemControl(ModemControl control);
} // namespace SerialLines

#endif
