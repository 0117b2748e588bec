#ifndef KESTRO_CHANNELCOLOURS_H
#define KESTRO_CHANNELCOLOURS_H

#include <QColor>
#include <initializer_list>

// Keeping channel colours legible: contrast as relative luminance ratios (1 to 21), colour
// difference as the distance in CIE L*a*b* (CIE76).
namespace ChannelColours {

constexpr double TextContrast = 4.5;    // text in a channel colour on its ground
constexpr double MarkerContrast = 3.0;  // a marker line on the trace area
constexpr double MarkerDifference = 50; // a marker beside a trace of another colour

double luminance(const QColor& colour);
double contrast(const QColor& a, const QColor& b);
double difference(const QColor& a, const QColor& b);
// The colour itself when it stands out enough from the ground; otherwise the nearest colour of
// the same hue that does, darker on a light ground, lighter on a dark one.
QColor readable(const QColor& colour, const QColor& ground, double ratio);
// The colour of a channel's marker line: readable on the ground and, when it is close to a
// trace colour, darkened until the two are told apart.
QColor marker(const QColor& channel, const QColor& ground, std::initializer_list<QColor> traces);

} // namespace ChannelColours

#endif
