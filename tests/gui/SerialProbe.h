#ifndef KESTRO_TEST_SERIALPROBE_H
#define KESTRO_TEST_SERIALPROBE_H

#include "SerialLines.h"

#include <QString>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

// One modem-control request as the PTT keying made it.
struct LineRequest {
    int descriptor;
    unsigned long request;
    int lines;
    bool operator==(const LineRequest& o) const {
        return descriptor == o.descriptor && request == o.request && lines == o.lines;
    }
};

inline constexpr int BothLines = TIOCM_DTR | TIOCM_RTS;

// Sees every modem-control request instead of the system, for the life of the object.
class SeenLines {
public:
    SeenLines() : previous(SerialLines::setModemControl(record)) { requests().clear(); }
    ~SeenLines() { SerialLines::setModemControl(previous); }
    SeenLines(const SeenLines&) = delete;
    SeenLines& operator=(const SeenLines&) = delete;

    static std::vector<LineRequest>& requests() {
        static std::vector<LineRequest> seen;
        return seen;
    }

private:
    static int record(int descriptor, unsigned long request, int* lines) {
        requests().push_back({descriptor, request, *lines});
        return 0;
    }
    SerialLines::ModemControl previous;
};

// A pseudo terminal whose far end stands in for a serial PTT device.
class Pty {
public:
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            path = QString::fromLocal8Bit(ptsname(master));
    }
    ~Pty() {
        if (master >= 0)
            ::close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int master = -1;
    QString path;
};

#endif
