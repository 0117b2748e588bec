#ifndef KESTRO_TEST_FIXEDCLOCK_H
#define KESTRO_TEST_FIXEDCLOCK_H

#include "Clock.h"

// Makes the program's clock read a fixed local time while the object lives.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& t) : Time(t) {
        Clock::setSource([this] { return Time; });
    }
    ~FixedClock() { Clock::setSource({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(const QDateTime& t) { Time = t; }

private:
    QDateTime Time;
};

#endif
