#ifndef KESTRO_CLOCK_H
#define KESTRO_CLOCK_H

#include <QDateTime>
#include <functional>

// Local wall-clock time for the status bar and the macros; tests put a fixed time in.
namespace Clock {
QDateTime now();
// An empty function restores the system clock.
void setSource(std::function<QDateTime()> source);
} // namespace Clock

#endif
