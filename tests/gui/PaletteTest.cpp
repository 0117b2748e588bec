/*
 * Checks the global 256-entry `color` table against the ramp it should hold. One test checks fixed
 * spot entries; the other checks that every entry is valid and that red and green never fall.
 */
#include "Palette.h"

#include <gtest/gtest.h>

// The spot values trace the ramp: 0 to 63 raise blue in steps of 4 (1 → 4, 62 → 248, 63 → 255), 64
// to 127 raise green, 128 to 191 raise red while blue falls, and 192 to 255 raise blue back to
// white. The channel-colour rows check entries between those points.
TEST(Palette, TellingEntriesHaveTheirRampValues) {
    struct Case {
        int index, r, g, b;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 0, 0, 4},
        {62, 0, 0, 248},
        {63, 0, 0, 255},
        {64, 0, 0, 255},
        {126, 0, 248, 255},
        {127, 0, 255, 255},
        {128, 0, 255, 255},
        {129, 4, 255, 252},
        {190, 248, 255, 8},
        {191, 255, 255, 0},
        {192, 255, 255, 0},
        {253, 255, 255, 244},
        {254, 255, 255, 248},
        {255, 255, 255, 255},
        // default channel colours 1 to 4 and 6, 7
        {51, 0, 0, 204},
        {102, 0, 152, 255},
        {153, 100, 255, 156},
        {204, 255, 255, 48},
        {50, 0, 0, 200},
        {101, 0, 148, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each entry must equal the given components exactly, since `QColor` equality compares
        // every component.
        EXPECT_EQ(color[c.index], QColor(c.r, c.g, c.b));
    }
}

// Blue is left out of this check because it falls from entry 129 (252) to entry 191 (0).
TEST(Palette, EveryEntryIsValidAndComponentsNeverFall) {
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(color[i].isValid()) << i;
        // Entry 0 has no predecessor, so comparison starts at entry 1.
        if (i > 0) {
            EXPECT_GE(color[i].red(), color[i - 1].red()) << i;
            EXPECT_GE(color[i].green(), color[i - 1].green()) << i;
        }
    }
}
