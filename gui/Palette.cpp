#include "Palette.h"

#include <utility>

namespace {

// Four ramps of 64 entries in steps of 4; the last entry of each ramp jumps to its end value.
QColor paletteEntry(int i) {
    if (i < 63)
        return QColor(0, 0, 4 * i);
    if (i == 63)
        return QColor(0, 0, 255);
    if (i < 127)
        return QColor(0, 4 * (i - 64), 255);
    if (i <= 128)
        return QColor(0, 255, 255);
    if (i < 191)
        return QColor(4 * (i - 128), 255, 256 - 4 * (i - 128));
    if (i == 191)
        return QColor(255, 255, 0);
    if (i < 255)
        return QColor(255, 255, 4 * (i - 192));
    return QColor(255, 255, 255);
}

template <std::size_t... I> std::array<QColor, 256> makePalette(std::index_sequence<I...>) {
    return {paletteEntry(static_cast<int>(I))...};
}

} // namespace

const std::array<QColor, 256> color = makePalette(std::make_index_sequence<256>());
