#include "Clock.h"

#include <QtGlobal>

namespace {
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> current;
    return current;
}
} // namespace

QDateTime Clock::now() {
    return source() ? source()() : QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> newSource) {
    source() = std::move(newSource);
}

int Clock::hoursToUtc() {
    // Zones of half and quarter hours go to the nearer whole hour.
    return -qRound(now().offsetFromUtc() / 3600.0);
}
