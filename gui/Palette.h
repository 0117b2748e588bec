#ifndef KESTRO_PALETTE_H
#define KESTRO_PALETTE_H

#include <QColor>
#include <array>

// Black through blue, cyan and yellow to white; filled before main runs, never changed.
extern const std::array<QColor, 256> color;

#endif
