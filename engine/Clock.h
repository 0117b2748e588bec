#ifndef KESTRO_CLOCK_H
#define KESTRO_CLOCK_H

#include <QDateTime>
#include <functional>

// Local wall-clock time for the status bar and the macros; tests put a fixed time in.
namespace Clock {
QDateTime now();
// An empty function restores the system clock.
void setSource(std::function<QDateTime()> source);
// Whole hours that added to the local time give UTC, from the zone of now().
int hoursToUtc();
} // namespace Clock

#endif
