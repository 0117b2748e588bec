/*
 * Tests the Kestro main window: caption, menus, status bar fields, clock and IMD text, refusal to
 * close while transmitting, exit, layout, the phase scope, spectrum tuning and font lifetime.
 * Window makes setclock and setIMD public, and statusLabel indexes the status bar's labels in the
 * order StatusField names. Each test starts and ends with a default global settings record, in a
 * temporary home and the C locale. Time comes from a FixedClock, so the clock fields are
 * predictable.
 */
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "ControlPanel.h"
#include "FixedClock.h"
#include "FrequencySelect.h"
#include "Kestro.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "SpectrumDisplay.h"
#include "TempHome.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class Window : public Kestro {
public:
    using Kestro::setclock;
    using Kestro::setIMD;

    // Relies on findChildren returning the status labels in the order StatusField lists.
    QLabel* statusLabel(int n) { return statusBar()->findChildren<QLabel*>()[n]; }
};

void showAt(QWidget& w, int width, int height) {
    w.resize(width, height);
    w.show();
    // Lets pending resize and layout events run before any geometry is read.
    QApplication::processEvents();
}

enum StatusField { MessageField, IMDField, ClockField, TimeField, DateField };

class MainWindow : public testing::Test {
protected:
    // The C locale keeps month names and number formats matching the expected strings. The
    // settings record is global, so it is reset to defaults.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        settings = Parameter();
    }
    void TearDown() override { settings = Parameter(); }

    TempHome Home;
};

} // namespace

// At 11:07 local time the window shows 9:07, two hours earlier, with the settings this setup
// starts with.
TEST_F(MainWindow, StartsWithCaptionMenusStatusBarAndOneChannelColour) {
    FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(11, 7)));
    Window w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Pelmora 0.8.0.4");
    EXPECT_EQ(w.centralWidget()->objectName(), "Pelmora 0.8.0.4");
    EXPECT_EQ(w.centralWidget()->minimumSize(), QSize(640, 540));
    ASSERT_EQ(w.colorList().size(), 1u);
    EXPECT_EQ(w.colorList()[0], QColor(Qt::black));

    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        if (!a->isSeparator())
            titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Settings", "&RxParams", "&Help"}));
    auto* open = w.findChild<QAction*>("Open_Demo_File");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "&Open Demo File");
    EXPECT_EQ(open->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(w.findChild<QAction*>("Clear_Rx_Window")->text(), "Clear active RX Channel");
    EXPECT_EQ(w.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size() >= 16, true);

    EXPECT_EQ(w.statusBar()->height(), 20);
    EXPECT_EQ(w.statusLabel(MessageField)->text(), "Ready");
    EXPECT_EQ(w.statusLabel(IMDField)->text(), "");
    EXPECT_EQ(w.statusLabel(ClockField)->text(), "CLK ppm = 0");
    EXPECT_EQ(w.statusLabel(TimeField)->text(), "  9:07 UTC");
    EXPECT_EQ(w.statusLabel(DateField)->text(), "15.  Dec.2026");
    ASSERT_NE(settings.Font, nullptr);
    EXPECT_EQ(settings.Font->pixelSize(), 10);
}

// The hour offset is added to the clock time and carries into the date. For example, -2 at 1:30 on
// 5 March gives 23:30 on 4 March, and +1 at 23:59 on 31 December gives 0:59 on 1 January 2027.
// Hours are right-aligned in three characters.
TEST_F(MainWindow, ClockShowsShiftedTimeAndDate) {
    struct Case {
        QDateTime local;
        int offset;
        const char* time;
        const char* date;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(9, 5)), 0, "  9:05 UTC", " 5.  Mar.2026"},
        {QDateTime(QDate(2026, 3, 5), QTime(10, 0)), 0, " 10:00 UTC", " 5.  Mar.2026"},
        {QDateTime(QDate(2026, 3, 5), QTime(1, 30)), -2, " 23:30 UTC", " 4.  Mar.2026"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59)), 1, "  0:59 UTC", " 1.  Jan.2027"},
    };
    FixedClock clock(cases[0].local);
    Window w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        clock.set(c.local);
        // setclock reads both the clock and Timeoffset, so both are set before calling it.
        settings.Timeoffset = c.offset;
        w.setclock();
        EXPECT_EQ(w.statusLabel(TimeField)->text(), c.time);
        EXPECT_EQ(w.statusLabel(DateField)->text(), c.date);
    }
}

// Zero shows the label with no value. Other values are right-aligned in seven characters with two
// decimals.
TEST_F(MainWindow, ImdFieldShowsTheValueOrNothing) {
    Window w;
    w.setIMD(0.0f);
    EXPECT_EQ(w.statusLabel(IMDField)->text(), " IMD ");
    w.setIMD(1.5f);
    EXPECT_EQ(w.statusLabel(IMDField)->text(), " IMD =   1.50 dB");
    w.setIMD(-27.25f);
    EXPECT_EQ(w.statusLabel(IMDField)->text(), " IMD = -27.25 dB");
}

// With transmitting status, both the Exit action and close() show a box, and the window stays
// visible.
TEST_F(MainWindow, ExitAndCloseAreRefusedWhileTransmitting) {
    Window w;
    w.show();
    settings.RxTxStatus = STATUS_TRANSMITTING;
    {
        ModalCatcher catcher;
        w.findChild<QAction*>("fileExitAction")->trigger();
        EXPECT_TRUE(catcher.caught());
        EXPECT_EQ(catcher.caption(), "Pelmora ");
        EXPECT_EQ(catcher.text(), "You should stop transmitting before closing this window!");
    }
    {
        ModalCatcher catcher;
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(catcher.caught());
        EXPECT_EQ(catcher.text(), "You should stop transmitting before closing this window!");
    }
    EXPECT_TRUE(w.isVisible());
    // Status goes back to idle before the window goes out of scope.
    settings.RxTxStatus = STATUS_IDLE;
}

TEST_F(MainWindow, ExitQuitsTheEventLoopWithStatusZeroAndRestoresSavedSettings) {
    Window w;
    w.show();
    settings.Callsign = "changed since saving";
    // The zero-delay timer fires only once exec runs the loop. The 5-second guard makes a missing
    // exit end with 99 instead of hanging.
    QTimer::singleShot(0, [&] { w.findChild<QAction*>("fileExitAction")->trigger(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); }); // guard
    EXPECT_EQ(QApplication::exec(), 0);
    // Exit restores the saved callsign, which is empty in a fresh home.
    EXPECT_EQ(settings.Callsign, "");
}

TEST_F(MainWindow, AboutEntryShowsTheVersion) {
    Window w;
    w.show();
    ModalCatcher catcher;
    w.findChild<QAction*>("helpAboutAction")->trigger();
    EXPECT_TRUE(catcher.caught());
    EXPECT_EQ(catcher.caption(), "About...");
    EXPECT_TRUE(catcher.text().startsWith("Pelmora 0.8.0.4\n"));
}

// 36 % of the 800-pixel window height is 288, at the full width of 900.
TEST_F(MainWindow, ReceiveDisplayTakesTheTopThirtySixPercentOfTheWholeWindow) {
    Window w;
    w.resize(900, 800);
    w.show();
    QApplication::processEvents();
    auto* rx = w.findChild<QWidget*>("RxDisplay");
    ASSERT_NE(rx, nullptr);
    EXPECT_EQ(rx->geometry(), QRect(0, 0, 900, 288));
}

// The transmit display takes 20 % of 800, which is 160 pixels below y 288, so the control panel
// starts at 448. Forty percent would be 320, but the central widget is shorter than the window, so
// the height is what remains below 448. The spectrum's place comes from the same width and height.
TEST_F(MainWindow, ControlPanelTakesFortyPercentBelowTheTransmitPlaceAtFullWidth) {
    Window w;
    showAt(w, 900, 800);
    auto* control = w.findChild<ControlPanel*>("Control");
    ASSERT_NE(control, nullptr);
    // Forty percent, 320 pixels, where the central widget has room for them; it ends at the
    // central widget's lower edge, so that nothing of the panel is cut off.
    const int height = std::min(320, w.centralWidget()->height() - 448);
    EXPECT_LT(height, 320);
    EXPECT_EQ(control->geometry(), QRect(0, 448, 900, height));
    // The transmit display holds that place: 20 % below the receive display.
    EXPECT_EQ(w.findChild<QWidget*>("TxDisplay")->geometry(), QRect(0, 288, 900, 160));
    EXPECT_EQ(control->Spectrum->geometry(), ControlPanel::placement(900, height).spectrum);
}

// Adding a channel makes it active. An RTTY channel leaves the scope without a pointer, and a QPSK
// channel gives it that channel's pointer. Selecting tab 0 returns it to the first channel's
// pointer.
TEST_F(MainWindow, PhaseScopeFollowsTheActiveChannelAndIsOffForToneModes) {
    Window w;
    auto* spectrum = w.findChild<SpectrumDisplay*>("SpectrumDisplay");
    CRxChannel* first = settings.ActiveChannel;
    ASSERT_NE(first->getPhasePointer(), nullptr);
    EXPECT_EQ(spectrum->phasePointer(), first->getPhasePointer()) << "from the start";
    auto* rx = w.findChild<CRxDisplay*>("RxDisplay");
    rx->addRxWindow(1500, RTTY, "Rx 2");
    EXPECT_EQ(spectrum->phasePointer(), nullptr);
    rx->addRxWindow(1800, QPSK, "Rx 3");
    EXPECT_EQ(spectrum->phasePointer(), settings.ActiveChannel->getPhasePointer());
    EXPECT_NE(spectrum->phasePointer(), nullptr);
    rx->findChild<QTabBar*>()->setCurrentIndex(0);
    EXPECT_EQ(spectrum->phasePointer(), first->getPhasePointer());
}

// Tuning is column * 2400 / width + 100 in integer arithmetic. For a 998-pixel trace, column 499
// gives 1200 + 100 = 1300 Hz, which the receive selector then shows.
TEST_F(MainWindow, PressInTheSpectrumTunesTheChannelAndTheReceiveSelectorShowsIt) {
    Window w;
    showAt(w, 1000, 700);
    auto* spectrum = w.findChild<SpectrumDisplay*>("SpectrumDisplay");
    QWidget* trace = spectrum->widget(0);
    const int span = 2400;
    const int column = trace->width() / 2;
    const double expected = column * span / trace->width() + 100;
    QTest::mouseClick(trace, Qt::LeftButton, {}, QPoint(column, 10));
    EXPECT_EQ(settings.ActiveChannel->getRxFrequency(), expected);
    auto* rx = w.findChild<CRxDisplay*>("RxDisplay");
    EXPECT_EQ(rx->RxFreq->FrequencyBox->value(), int(expected));
}

// Copies of the settings record share one font pointer. Destroying the window releases the font
// and nulls the pointer in the record.
TEST_F(MainWindow, KeepsTheApplicationFontForItsLifeAndReleasesItWithItself) {
    {
        Window w;
        ASSERT_NE(settings.Font, nullptr);
        Parameter copy = settings;
        EXPECT_EQ(copy.Font, settings.Font) << "copies share the one font";
    }
    EXPECT_EQ(settings.Font, nullptr) << "the record must not point at a released font";
}
