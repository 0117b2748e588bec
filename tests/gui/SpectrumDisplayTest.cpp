/*
 * Tests the spectrum display inside the control panel: where the display and its range boxes sit,
 * the pixels of the trace and waterfall for given spectra, the channel markers, the phase scope
 * and tuning by mouse press. The fixture puts a receive display above a control panel in one host
 * window and gives the display a two-entry colour list. It then checks that the trace is 600
 * columns wide, because the column-to-frequency numbers in every test depend on that. Each test
 * feeds 2048-bin power arrays through startPlot and reads grabbed images of the trace and
 * waterfall areas. The global settings are reset before and after every test.
 */
#include "SpectrumDisplay.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "ControlPanel.h"
#include "LayoutCheck.h"
#include "Parameter.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The control panel in a window beside a real receive display, so the markers come from
// real channels. The panel is sized so that the trace area is 600 pixels wide.
class Spectrum : public testing::Test {
protected:
    void SetUp() override {
        // settings is a global that the panel and channels share, so it is reset before any widget
        // is built and again in TearDown.
        settings = Parameter();
        Host.resize(1778, 700);
        Rx = new CRxDisplay(&Host, "RxDisplay");
        Rx->setGeometry(0, 0, 1778, 300);
        Panel = new ControlPanel(&Host, "Control");
        Panel->setGeometry(0, 300, 1778, 400);
        Display = Panel->Spectrum;
        Display->setColorList(&Colours);
        Host.show();
        QApplication::processEvents();
        // Every pixel column below assumes 600 columns over the default 100 to 2500 Hz band, which
        // is 4 Hz per column: 1500 Hz is (1500 - 100) / 4 = column 350, and 1000 Hz is column 225.
        ASSERT_EQ(trace()->width(), 600);
    }
    void TearDown() override { settings = Parameter(); }

    // Widget 0 of the display is the trace area and widget 1 is the waterfall; the helpers work in
    // each area's own coordinates.
    QWidget* trace() const { return Display->widget(0); }
    QWidget* waterfall() const { return Display->widget(1); }
    // grab renders the widget afresh, so each call sees the latest plot.
    QImage traceImage() const { return trace()->grab().toImage(); }
    QImage waterfallImage() const { return waterfall()->grab().toImage(); }
    int traceHeight() const { return trace()->height(); }
    // Where the trace passes through a column of the given level.
    int traceRow(int level) const {
        const int H = traceHeight();
        // Level 0 sits 15 pixels above the bottom and level 100 is at the top: with H = 215, level
        // 73 gives 215 - int(200 * 0.73) - 15 = 54.
        return H - int((H - 15) / 100.0 * level) - 15;
    }
    void plot(std::vector<double>& spectrum, bool overload = false) {
        // Only the data pointer is passed, so nothing checks the size here; every spectrum in
        // these tests has 2048 bins.
        Display->startPlot(spectrum.data(), overload);
    }
    // Level 73 in the bins that the columns around 1500 Hz (column 350) show.
    static std::vector<double> peakAt1500() {
        std::vector<double> s(2048, 0.0);
        for (int bin = 550; bin <= 562; ++bin)
            s[std::size_t(bin)] = 1e6 - 100;
        return s;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // Markers take their pen from this list by channel id; id 2, past the end of these two
    // entries, draws in Colours[1].
    std::vector<QColor> Colours{QColor(200, 0, 200), QColor(0, 160, 0)};
    QWidget Host;
    CRxDisplay* Rx = nullptr;
    ControlPanel* Panel = nullptr;
    SpectrumDisplay* Display = nullptr;
    std::vector<double> Zero = std::vector<double>(2048, 0.0);
};

} // namespace

TEST_F(Spectrum, PanelPlacesTheDisplayAndKeepsPlacesForFormAndMacros) {
    // A separate panel with no parent lays out from its own 1000 x 300 size; placement computes
    // the same rectangles without a widget.
    ControlPanel panel(nullptr, "Control");
    panel.resize(1000, 300);
    panel.show();
    EXPECT_EQ(panel.Spectrum->geometry(), QRect(20, 6, 343, 244));
    EXPECT_EQ(panel.Spectrum->objectName(), "SpectrumDisplay");
    const ControlPanel::Placement place = ControlPanel::placement(1000, 300);
    EXPECT_EQ(place.form, QRect(373, 6, 363, 288));
    EXPECT_EQ(place.macros, QRect(746, 6, 249, 288));
    EXPECT_EQ(panel.windowTitle(), "QFrameForm");
}

TEST_F(Spectrum, DisplayFollowsThePanelFromSmallToLargeAndBackInOneStep) {
    ControlPanel panel(nullptr, "Control");
    panel.resize(640, 231);
    panel.show();
    QApplication::processEvents();
    // The sizes go small to large, back to small, then larger still: one resize and one event pass
    // must put the display exactly on the placement for that size, with nothing left over from the
    // step before.
    for (QSize size : {QSize(1920, 432), QSize(640, 231), QSize(3000, 800)}) {
        SCOPED_TRACE(size.height());
        panel.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(panel.Spectrum->geometry(),
                  ControlPanel::placement(size.width(), size.height()).spectrum);
        const int H = panel.Spectrum->height();
        // The trace keeps at least half the display height, and the waterfall gets at most half.
        EXPECT_GE(panel.Spectrum->widget(0)->height(), H / 2);
        EXPECT_LE(panel.Spectrum->widget(1)->height(), H / 2);
    }
}

TEST_F(Spectrum, RangeBoxesBelongToThePanelBelowTheDisplay) {
    auto* min = Panel->findChild<QSpinBox*>("MinFreq");
    auto* max = Panel->findChild<QSpinBox*>("MaxFreq");
    ASSERT_NE(min, nullptr);
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(min->parentWidget(), Panel);
    EXPECT_EQ(min->value(), 100);
    EXPECT_EQ(max->value(), 2500);
    EXPECT_EQ(min->suffix(), " Hz");
    const int H = Display->height();
    // The top is the display height plus two 3% gaps, each rounded down separately: for H = 244
    // that is 244 + 7 + 7 = 258, with a height of 24 and a third of the display's width.
    EXPECT_EQ(min->geometry(), QRect(Display->x(), H + 3 * H / 100 + 3 * H / 100,
                                     Display->width() / 3, 10 * H / 100));
    // The maximum box ends flush with the display's right edge.
    EXPECT_EQ(max->x(), Display->x() + Display->width() - Display->width() / 3);
}

TEST_F(Spectrum, ZeroSpectrumDrawsTheFlatTraceBlueAndBlackWaterfallRows) {
    plot(Zero);
    const QImage image = traceImage();
    // At level 0 the trace runs along traceRow(0) in every column, and it is blue when there is no
    // overload.
    for (int x : {0, 100, 350, 599})
        EXPECT_EQ(at(image, x, traceRow(0)), QColor(Qt::blue)) << "column " << x;
    const QImage fall = waterfallImage();
    // Palette entry 0 is black, and every row of a fresh waterfall is black as well.
    EXPECT_EQ(at(fall, 350, 0), QColor(Qt::black));
    EXPECT_EQ(at(fall, 350, 1), QColor(Qt::black));
    EXPECT_EQ(at(fall, 350, 2), QColor(Qt::black)) << "an empty waterfall is black";
}

TEST_F(Spectrum, OverloadDrawsTheTraceRedUntilTheNextCleanSpectrum) {
    std::vector<double> peak = peakAt1500();
    plot(peak, true);
    // The overload flag colours the whole trace, the peak at column 350 as well as the flat part
    // at column 100.
    EXPECT_EQ(at(traceImage(), 350, traceRow(73)), QColor(Qt::red));
    EXPECT_EQ(at(traceImage(), 100, traceRow(0)), QColor(Qt::red));
    // Overload lasts only for the spectrum it came with.
    plot(peak, false);
    EXPECT_EQ(at(traceImage(), 350, traceRow(73)), QColor(Qt::blue));
}

TEST_F(Spectrum, PeakRisesInTheTraceAndMovesDownTheWaterfallTwoRowsPerSpectrum) {
    std::vector<double> peak = peakAt1500();
    plot(peak);
    EXPECT_EQ(at(traceImage(), 350, traceRow(73)), QColor(Qt::blue));
    // The trace is a line, not a filled area: under the peak, the level 0 row keeps the white
    // background.
    EXPECT_EQ(at(traceImage(), 350, traceRow(0)), QColor(Qt::white));
    const QColor hot(255, 255, 108); // palette entry 219, three times the level 73
    // Each plot adds two rows at the top and pushes older rows down by two. After shift zero
    // spectra, the peak rows sit at 2 * shift and 2 * shift + 1, with black rows from the later
    // zero spectra above them and black below.
    for (int shift = 0; shift < 3; ++shift) {
        SCOPED_TRACE(shift);
        const QImage fall = waterfallImage();
        EXPECT_EQ(at(fall, 350, 2 * shift), hot);
        EXPECT_EQ(at(fall, 350, 2 * shift + 1), hot);
        EXPECT_EQ(at(fall, 100, 2 * shift), QColor(Qt::black));
        if (shift > 0) {
            EXPECT_EQ(at(fall, 350, 2 * shift - 1), QColor(Qt::black));
            EXPECT_EQ(at(fall, 350, 2 * shift + 2), QColor(Qt::black));
        }
        plot(Zero);
    }
}

TEST_F(Spectrum, MarkersInTheChannelColourOneLineOrTwoForTheToneModes) {
    Rx->addRxWindow(1500, RTTY, "Rx 2");   // id 1, second line at the space tone
    Rx->addRxWindow(2000, MFSK16, "Rx 3"); // id 2, no colour of its own
    // The receive display's own first channel, id 0, is the BPSK one at 1000 Hz (column 225),
    // drawn in Colours[0].
    plot(Zero);
    const QImage image = traceImage();
    // Row 5 lies far above the flat trace, so only markers can colour it.
    const int y = 5;
    EXPECT_EQ(at(image, 225, y), Colours[0]) << "BPSK at 1000 Hz";
    // A marker is one column wide: column 224 beside it is background.
    EXPECT_EQ(at(image, 224, y), QColor(Qt::white));
    EXPECT_EQ(at(image, 350, y), Colours[1]) << "RTTY at 1500 Hz";
    // 1670 Hz maps to (1670 - 100) / 4 = 392.5, truncated to 392.
    EXPECT_EQ(at(image, 392, y), Colours[1]) << "and 170 Hz above";
    EXPECT_EQ(at(image, 475, y), Colours[1]) << "MFSK16 at 2000 Hz, in the pen before it";
    // Column 537 is 100 + 537 * 4 = 2248 Hz, 248 Hz above the MFSK16 carrier.
    EXPECT_EQ(at(image, 537, y), Colours[1]) << "and its upper tone edge";
}

TEST_F(Spectrum, PhaseScopeShowsEachPointAsARadiusOnlyForAPhasePointer) {
    // The entries after the third are zero-initialised. (1, 0) and (0, 2) are long enough to reach
    // 10 pixels from the centre; (0.0005, 0) is not.
    std::complex<float> points[11] = {{1.0f, 0.0f}, {0.0f, 2.0f}, {0.0005f, 0.0f}};
    Display->setPhasePointer(points);
    plot(Zero);
    // The scope centre is an eighth of the trace size in from the top left, plus 20 pixels; the
    // test finds its circle 20 pixels below the centre.
    const int cx = trace()->width() / 8 + 20;
    const int cy = trace()->height() / 8 + 20;
    QImage image = traceImage();
    EXPECT_EQ(at(image, cx, cy - 10), QColor(Qt::green)) << "phase 0 points up";
    EXPECT_EQ(at(image, cx - 10, cy), QColor(Qt::green)) << "+90 degrees points left";
    EXPECT_EQ(at(image, cx + 10, cy), QColor(Qt::white)) << "a tiny point draws nothing";
    EXPECT_EQ(at(image, cx, cy + 20), QColor(Qt::blue)) << "the circle in the trace colour";

    // Without a pointer, neither the radii nor the circle are drawn.
    Display->setPhasePointer(nullptr);
    plot(Zero);
    image = traceImage();
    EXPECT_EQ(at(image, cx, cy - 10), QColor(Qt::white));
    EXPECT_EQ(at(image, cx, cy + 20), QColor(Qt::white));
}

TEST_F(Spectrum, PressOnTraceOrWaterfallTunesTheSameFrequencyAtTheSameColumn) {
    QSignalSpy tuned(Display, &SpectrumDisplay::FrequencyChanged);
    for (QWidget* area : {trace(), waterfall()}) {
        SCOPED_TRACE(area == trace() ? "trace" : "waterfall");
        // The frequency is reset before each press so each area must make the change itself:
        // column 300 is 100 + 300 * 4 = 1300 Hz.
        settings.ActiveChannel->setRxFrequency(1000.0);
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(300, area->height() / 2));
        EXPECT_EQ(settings.ActiveChannel->getRxFrequency(), 1300.0);
        ASSERT_FALSE(tuned.isEmpty());
        // takeLast removes that emission, so the second area's check reads its own signal.
        EXPECT_EQ(tuned.takeLast().at(0).toDouble(), 1300.0);
    }
}

TEST_F(Spectrum, PressesTuneWithin300To2500Hz) {
    struct Case {
        int x; // in the display, frame included
        double frequency;
    };
    // Presses go to the display itself, so x includes the frame; left is the trace's offset inside
    // the display.
    const int left = trace()->x();
    const Case cases[] = {
        {left + 10, 300.0},             // 140 Hz under the pointer
        {1, 300.0},                     // on the left frame
        {left + 599, 2496.0},           // last column
        {Display->width() - 2, 2500.0}, // on the right frame, beyond the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        QTest::mouseClick(Display, Qt::LeftButton, {}, QPoint(c.x, 20));
        EXPECT_EQ(settings.ActiveChannel->getRxFrequency(), c.frequency);
    }
}

TEST_F(Spectrum, TraceWiderThanAThousandColumnsIsDrawnToItsRightEdge) {
    // Of the 1930 pixels, 10 are frame and 1920 are trace, which is more than a thousand columns.
    Display->resize(1930, Display->height());
    QApplication::processEvents();
    ASSERT_EQ(trace()->width(), 1920);
    std::vector<double> s(2048, 0.0);
    for (int bin = 880; bin <= 900; ++bin) // about 2400 Hz, column 1840
        s[std::size_t(bin)] = 1e6 - 100;
    plot(s);
    const QImage image = traceImage();
    // Column 1840 is 100 + 1840 * 2400 / 1920 = 2400 Hz.
    EXPECT_EQ(at(image, 1840, traceRow(73)), QColor(Qt::blue));
    // The last column, 1919, is still drawn.
    EXPECT_EQ(at(image, 1919, traceRow(0)), QColor(Qt::blue));
    EXPECT_EQ(at(waterfallImage(), 1840, 0), QColor(255, 255, 108));
    // Column 1900 is 2475 Hz, outside the lit bins, so it stays black.
    EXPECT_EQ(at(waterfallImage(), 1900, 0), QColor(Qt::black));
}

namespace {

// The pixels of an image that are not in the waterfall palette's black to hot range: white
// is the level nothing reaches in practice, and an unpainted ground shows as white.
int whitePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    return count;
}

} // namespace

TEST_F(Spectrum, AfterAResizeEveryWaterfallRowShowsItsSignalAtItsFrequencyAndNothingIsWhite) {
    std::vector<double> peak = peakAt1500();
    // Twenty spectra fill forty rows, two per plot.
    for (int i = 0; i < 20; ++i)
        plot(peak);
    const QColor hot(255, 255, 108); // palette entry 219
    ASSERT_EQ(at(waterfallImage(), 350, 30), hot);

    struct Case {
        QSize panel;
        const char* what;
    };
    const Case cases[] = {{QSize(1778 * 2, 700), "wider and higher"},
                          {QSize(1000, 500), "narrower and lower"},
                          {QSize(1778, 400), "as wide, lower"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The panel's size decides where the display goes, so the trace and waterfall are resized
        // with it.
        Panel->resize(c.panel);
        QApplication::processEvents();
        saveGrab(Display, QStringLiteral("spectrum-after-resize-%1x%2")
                              .arg(c.panel.width())
                              .arg(c.panel.height()));
        const QImage fall = waterfallImage();
        const int W = trace()->width();
        ASSERT_EQ(fall.width(), W);
        // No pixel of the resized waterfall may be white, including any area the resize added.
        EXPECT_EQ(whitePixels(fall), 0);
        // 1500 Hz lies at 1400/2400 of the band in every width.
        const int column = 1400 * W / 2400;
        // Each of the forty rows, and no more: a resize adds none.
        for (int y = 0; y < 40; ++y) {
            EXPECT_EQ(at(fall, column, y), hot) << "column " << column << " of " << W << ", " << y;
            for (int x : {W / 8, W / 2 + W / 8, W - 1})
                EXPECT_EQ(at(fall, x, y), QColor(Qt::black))
                    << "column " << x << " of " << W << ", " << y;
        }
        // Row 40 is the first row below the old ones, so it is black.
        EXPECT_EQ(at(fall, column, 40), QColor(Qt::black));
        // Nothing was drawn below the old rows: black, not white.
        EXPECT_EQ(at(fall, column, fall.height() - 1), QColor(Qt::black));
        // The trace was drawn again for the area's new height: its middle grid line is where
        // that height puts it.
        const int H = traceHeight();
        // For H = 215 the middle grid line is at 215 - 5 * 21 = 110; the row below it is
        // background.
        EXPECT_EQ(at(traceImage(), 5, H - 5 * (H / 10)), QColor(Qt::black)) << "height " << H;
        EXPECT_EQ(at(traceImage(), 5, H - 5 * (H / 10) + 1), QColor(Qt::white)) << "height " << H;
    }
}

TEST_F(Spectrum, ANewBandStartsTheWaterfallAfreshInBlack) {
    std::vector<double> peak = peakAt1500();
    for (int i = 0; i < 10; ++i)
        plot(peak);
    // After the lower edge changes, one zero spectrum must leave the whole waterfall black,
    // including the columns where the old peak rows were.
    Panel->findChild<QSpinBox*>("MinFreq")->setValue(1000);
    plot(Zero);
    const QImage fall = waterfallImage();
    for (int x = 0; x < fall.width(); ++x)
        for (int y : {0, 1, 2, 10, fall.height() - 1})
            ASSERT_EQ(at(fall, x, y), QColor(Qt::black)) << x << ", " << y;
}
