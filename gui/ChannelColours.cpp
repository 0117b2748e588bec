/*
 * Measures and adjusts channel colours so they stay legible. Relative luminance and the contrast
 * ratio decide legibility on a ground, and the CIE L*a*b* distance decides whether two colours can
 * be told apart. readable darkens or lightens a colour until it reaches a given contrast ratio.
 * marker runs readable first, then darkens the result further when it is too close to a trace
 * colour. Both search for the smallest change through leastChange.
 */
#include "ChannelColours.h"

#include <algorithm>
#include <cmath>

namespace ChannelColours {

namespace {

// Decodes an 8-bit sRGB component to linear light between 0 and 1; 128 gives about 0.216.
double linear(int component) {
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Towards black (factor below 1) keeps hue and saturation; towards white (mix above 0)
// keeps the hue.
QColor scaled(const QColor& colour, double factor) {
    return QColor(int(std::lround(colour.red() * factor)),
                  int(std::lround(colour.green() * factor)),
                  int(std::lround(colour.blue() * factor)));
}

QColor mixedWithWhite(const QColor& colour, double mix) {
    auto towards = [mix](int c) { return int(std::lround(c + (255 - c) * mix)); };
    return QColor(towards(colour.red()), towards(colour.green()), towards(colour.blue()));
}

struct Lab {
    double L, a, b;
};

Lab lab(const QColor& colour) {
    const double r = linear(colour.red());
    const double g = linear(colour.green());
    const double b = linear(colour.blue());
    // sRGB to XYZ under D65, relative to the white point.
    const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    // Y needs no division, since the white point's Y is 1.
    const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The cube root above the small-value limit and a linear segment below it, as CIE L*a*b*
    // defines.
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(Y) - 16.0, 500.0 * (f(X) - f(Y)), 200.0 * (f(Y) - f(Z))};
}

// The largest step along `towards` (0: the colour itself, 1: the far end) that satisfies
// `good`; the steps are tried by halving, so the result is within 1/1024 of the least change.
template <typename Towards, typename Good> QColor leastChange(Towards towards, Good good) {
    double lo = 0.0;
    double hi = 1.0;
    for (int i = 0; i < 10; ++i) {
        const double mid = (lo + hi) / 2;
        if (good(towards(mid)))
            hi = mid;
        else
            lo = mid;
    }
    // hi always stays on the side judged good; when no step passes, it is still 1, the far end.
    return towards(hi);
}

} // namespace

double luminance(const QColor& colour) {
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Ranges from 1 to 21: white on black gives 1.05 / 0.05 = 21, and mid grey 128 on white about
    // 1.05 / 0.266 = 3.95.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double difference(const QColor& a, const QColor& b) {
    const Lab p = lab(a);
    const Lab q = lab(b);
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

QColor readable(const QColor& colour, const QColor& ground, double ratio) {
    auto enough = [&](const QColor& c) { return contrast(c, ground) >= ratio; };
    if (enough(colour))
        return colour;
    // Darkening is chosen whenever black itself meets the ratio. Otherwise the colour is mixed
    // towards white, and if even white falls short, white is returned.
    if (enough(Qt::black))
        return leastChange([&](double t) { return scaled(colour, 1.0 - t); }, enough);
    return leastChange([&](double t) { return mixedWithWhite(colour, t); }, enough);
}

QColor marker(const QColor& channel, const QColor& ground, std::initializer_list<QColor> traces) {
    const QColor seen = readable(channel, ground, MarkerContrast);
    auto apart = [&](const QColor& c) {
        // An empty list of traces counts as apart.
        return std::all_of(traces.begin(), traces.end(),
                           [&](const QColor& t) { return difference(c, t) >= MarkerDifference; });
    };
    if (apart(seen))
        return seen;
    // If even black is not apart from every trace, the readable colour is kept.
    const QColor darker = leastChange([&](double t) { return scaled(seen, 1.0 - t); }, apart);
    return apart(darker) ? darker : seen;
}

} // namespace ChannelColours
