#ifndef KESTRO_TEST_SERIALPROBE_H
#define KESTRO_TEST_SERIALPROBE_H

#include "SerialLines.h"

#include <QString>
#include <cerrno>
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

// Sees every modem-control request instead of the system, for the life of the object. By
// default every request succeeds; with System the system answers, and with PtyAsSerial too,
// except that a pseudo terminal's refusal (it has no modem lines) counts as done: a serial line
// that works until its far end goes away.
class SeenLines {
public:
    enum Answer { Accept, System, PtyAsSerial };
    explicit SeenLines(Answer answer = Accept) : previous(SerialLines::setModemControl(record)) {
        requests().clear();
        answering() = answer;
    }
    ~SeenLines() { SerialLines::setModemControl(previous); }
    SeenLines(const SeenLines&) = delete;
    SeenLines& operator=(const SeenLines&) = delete;

    static std::vector<LineRequest>& requests() {
        static std::vector<LineRequest> seen;
        return seen;
    }

private:
    static Answer& answering() {
        static Answer answer = Accept;
        return answer;
    }
    static int record(int descriptor, unsigned long request, int* lines) {
        requests().push_back({descriptor, request, *lines});
        if (answering() == Accept)
            return 0;
        const int result = ioctl(descriptor, request, lines);
        if (result < 0 && errno == ENOTTY && answering() == PtyAsSerial)
            return 0;
        return result;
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
