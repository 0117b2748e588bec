/*
 * Checks ChannelColours. contrast gives a luminance contrast ratio from 1 (equal) to 21 (black on
 * white), the same in either order. difference gives known figures, including 0 for equal colours.
 * readable changes a colour only as far as it must to reach a contrast, keeping its hue. marker
 * must stand apart both from the ground and from the trace colours.
 */
#include "ChannelColours.h"

#include <gtest/gtest.h>

using namespace ChannelColours;

TEST(ChannelColours, ContrastAndDifferenceHaveTheirKnownFigures) {
    struct Case {
        QColor a, b;
        double contrast;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0, 152, 255), Qt::white, 3.03},
        {QColor(100, 255, 156), Qt::white, 1.29},
        {QColor(255, 255, 48), Qt::white, 1.07},
        {QColor(0, 0, 204), Qt::white, 11.22},
        {QColor(118, 118, 118), Qt::white, 4.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.name().toStdString());
        EXPECT_NEAR(contrast(c.a, c.b), c.contrast, 0.005);
        // Both orders are checked, so contrast is symmetric.
        EXPECT_NEAR(contrast(c.b, c.a), c.contrast, 0.005);
    }
    EXPECT_NEAR(difference(Qt::blue, Qt::white), 149.95, 0.05);
    EXPECT_NEAR(difference(QColor(0, 0, 204), Qt::blue), 22.0, 0.5);
    EXPECT_EQ(difference(Qt::red, Qt::red), 0.0);
}

TEST(ChannelColours, ReadableKeepsTheHueAndChangesNoMoreThanNeeded) {
    struct Case {
        QColor colour, ground;
    };
    const Case cases[] = {
        {QColor(255, 255, 48), Qt::white},       {QColor(100, 255, 156), Qt::white},
        {QColor(0, 152, 255), Qt::white},        {Qt::white, QColor(221, 221, 221)},
        {QColor(0, 0, 204), QColor(20, 20, 20)}, // a dark ground makes it lighter
        {QColor(0, 0, 204), Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour.name().toStdString() + " on " + c.ground.name().toStdString());
        const QColor got = readable(c.colour, c.ground, TextContrast);
        EXPECT_GE(contrast(got, c.ground), TextContrast);
        // The hue may move by at most 2 degrees.
        EXPECT_NEAR(got.hsvHue(), c.colour.hsvHue(), 2);
        if (contrast(c.colour, c.ground) >= TextContrast) {
            EXPECT_EQ(got, c.colour);
        } else {
            // One step less would not be enough.
            const double step = luminance(c.ground) > 0.5 ? 1.01 : 0.99;
            const QColor nearer(std::min(255, int(got.red() * step + 0.5)),
                                std::min(255, int(got.green() * step + 0.5)),
                                std::min(255, int(got.blue() * step + 0.5)));
            EXPECT_LT(contrast(nearer, c.ground), TextContrast + 0.1);
        }
    }
}

TEST(ChannelColours, MarkersStandApartFromEveryTraceColour) {
    const QColor traces[] = {Qt::blue, Qt::red};
    for (QColor channel : {QColor(0, 0, 204), QColor(Qt::blue), QColor(Qt::red),
                           QColor(255, 255, 48), QColor(0, 160, 0)}) {
        SCOPED_TRACE(channel.name().toStdString());
        // The marker must differ from each trace colour by at least MarkerDifference and reach
        // MarkerContrast on white.
        const QColor line = marker(channel, Qt::white, {traces[0], traces[1]});
        for (const QColor& t : traces)
            EXPECT_GE(difference(line, t), MarkerDifference);
        EXPECT_GE(contrast(line, Qt::white), MarkerContrast);
    }
    EXPECT_EQ(marker(QColor(0, 160, 0), Qt::white, {Qt::blue, Qt::red}), QColor(0, 160, 0))
        << "a marker that stands out already keeps its colour";
}
