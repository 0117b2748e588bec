// While idle no spectrum arrives to draw the markers: they follow the channels all the same.
#include "AddRxWindow.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "FrequencySelect.h"
#include "Kestro.h"
#include "LayoutCheck.h"
#include "ModeMenu.h"
#include "MyTabBar.h"
#include "Parameter.h"
#include "SpectrumDisplay.h"
#include "SpectrumScale.h"
#include "TempHome.h"
#include "WidgetDriving.h"

#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MarkerFollow : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        Window = std::make_unique<Kestro>();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Display = Window->findChild<SpectrumDisplay*>("SpectrumDisplay");
        ASSERT_NE(Display, nullptr);
    }
    void TearDown() override {
        Window.reset();
        settings = Parameter();
    }

    QWidget* trace() const { return Display->widget(0); }
    int column(double frequency) const {
        const int min = Window->findChild<QSpinBox*>("MinFreq")->value();
        const int max = Window->findChild<QSpinBox*>("MaxFreq")->value();
        return SpectrumScale::markerColumn(frequency, trace()->width(), min, max);
    }
    // Whether a marker line stands at the frequency, looked for near the top where only
    // markers and the white ground are.
    bool markerAt(double frequency) const {
        const QImage image = trace()->grab().toImage();
        return image.pixelColor(column(frequency), 3) != QColor(Qt::white);
    }
    void changeMode(Mode mode) {
        whenShown<ModeMenu>([=](ModeMenu* d) {
            clickRow(d->RxMode, mode);
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        triggerAction(*Window, "Change_Rx_Mode");
    }
    void typeFrequency(int hertz) {
        QSpinBox* box = Window->findChild<FrequencySelect*>("RxFreq")->FrequencyBox;
        box->selectAll();
        QTest::keyClicks(box, QString::number(hertz));
        QTest::keyClick(box, Qt::Key_Return);
    }

    TempHome Home;
    std::unique_ptr<Kestro> Window;
    SpectrumDisplay* Display = nullptr;
};

} // namespace

TEST_F(MarkerFollow, IdleModeChangesDrawTheToneModesSecondMarkerAndTakeItAway) {
    ASSERT_EQ(settings.RxTxStatus, STATUS_IDLE);
    const double upper = 1000.0 + 16 * 15.625; // MFSK16's upper tone edge
    for (const QSize size : {QSize(640, 577), QSize(1920, 1080)}) {
        const QString name =
            QStringLiteral("Kestro-markers-%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        Window->resize(size);
        QTest::qWait(50);
        changeMode(BPSK);
        EXPECT_TRUE(markerAt(1000.0));
        ASSERT_FALSE(markerAt(upper)) << "a grid line where the second marker is to come";
        ASSERT_FALSE(markerAt(1170.0));

        const struct {
            Mode mode;
            bool mfskMarker;
            bool rttyMarker;
        } cases[] = {{MFSK16, true, false}, {BPSK, false, false}, {RTTY, false, true},
                     {QPSK, false, false},  {RTTY2, false, true}, {BPSK, false, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mode);
            changeMode(c.mode);
            ASSERT_EQ(settings.ActiveChannel->getModulationType(), c.mode);
            EXPECT_TRUE(markerAt(1000.0));
            EXPECT_EQ(markerAt(upper), c.mfskMarker);
            EXPECT_EQ(markerAt(1170.0), c.rttyMarker);
            if (c.mode == MFSK16)
                saveGrab(Window.get(), name + "-mfsk16");
        }
        saveGrab(Window.get(), name + "-bpsk");
    }

    // The shift alone places the RTTY space marker.
    changeMode(RTTY);
    ASSERT_TRUE(markerAt(1170.0));
    ASSERT_FALSE(markerAt(1450.0));
    whenShown<ModeMenu>([](ModeMenu* d) {
        d->RTTYSpacing->setValue(450);
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    triggerAction(*Window, "Change_Rx_Mode");
    EXPECT_TRUE(markerAt(1450.0));
    EXPECT_FALSE(markerAt(1170.0));
}

TEST_F(MarkerFollow, IdleTuningMovesTheMarkerByTypedFrequencyAndByAPressOnTheTrace) {
    ASSERT_FALSE(markerAt(1500.0));
    typeFrequency(1500);
    ASSERT_EQ(settings.ActiveChannel->getRxFrequency(), 1500.0);
    EXPECT_TRUE(markerAt(1500.0));
    EXPECT_FALSE(markerAt(1000.0));

    // A press tunes to the frequency under the pointer.
    const int x = column(800.0);
    QTest::mouseClick(trace(), Qt::LeftButton, {}, QPoint(x, trace()->height() / 2));
    const double pressed = settings.ActiveChannel->getRxFrequency();
    ASSERT_EQ(pressed, SpectrumScale::tuningFrequency(
                           x, trace()->width(), Window->findChild<QSpinBox*>("MinFreq")->value(),
                           Window->findChild<QSpinBox*>("MaxFreq")->value()));
    EXPECT_TRUE(markerAt(pressed));
    EXPECT_FALSE(markerAt(1500.0));
}

TEST_F(MarkerFollow, ANewChannelsMarkersShowAtOnceAndStayWhenTheFirstIsActiveAgain) {
    ASSERT_FALSE(markerAt(1800.0));
    whenShown<AddRxWindow>([](AddRxWindow* d) {
        clickRow(d->RxMode, MFSK16);
        d->Frequency->setValue(1800);
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    triggerAction(*Window, "add_Rx_Window");
    ASSERT_EQ(settings.ActiveChannel->getModulationType(), MFSK16);
    EXPECT_TRUE(markerAt(1800.0));
    EXPECT_TRUE(markerAt(1800.0 + 16 * 15.625));
    saveGrab(Window.get(), "Kestro-markers-new-channel");

    // Back to the first tab, its mode changed: both channels' markers as they now stand.
    auto* tabs = Window->findChild<MyTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    ASSERT_EQ(settings.ActiveChannel, settings.FirstRxChannel);
    changeMode(RTTY);
    EXPECT_TRUE(markerAt(1170.0));
    EXPECT_TRUE(markerAt(1800.0));
    EXPECT_TRUE(markerAt(1800.0 + 16 * 15.625));
}
