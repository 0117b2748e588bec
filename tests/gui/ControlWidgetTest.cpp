/*
 * Tests the frequency selector, the squelch box with its slider, and the trigger and recording
 * boxes. Each test drives a widget through its public members, key presses or radio clicks, then
 * checks values, emitted signals, geometry or painted pixels. A signal spy records
 * FrequencyChanged and toggleAFC, and `frequencies` turns those records into a list that can be
 * compared whole. Slider colours are checked by grabbing the widget into an image and counting
 * exact pixel colours.
 */
#include "CRecording.h"
#include "CSquelch.h"
#include "CTrigger.h"
#include "FrequencySelect.h"
#include "WidgetDriving.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each spy entry holds the arguments of one emission. Taking the first argument of each, in order,
// lets a test compare the whole sequence at once, with an empty list meaning no emission.
QList<double> frequencies(const QSignalSpy& spy) {
    QList<double> values;
    for (const QList<QVariant>& call : spy)
        values << call.at(0).toDouble();
    return values;
}

// Matches colours exactly, so blended edge pixels are not counted. Callers use the count only as
// present or absent, or to compare two sizes.
int pixelsOf(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// The subclass reaches the protected initStyleOption. handle() then asks the current style for the
// handle rectangle with the options the slider paints with, so the rectangle follows the current
// value and size.
class Slider : public mySlider {
public:
    QRect handle() {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    }
};

} // namespace

// Worked steps: 1234.7 shows 1234 and emits 1234.0, so the box truncates rather than rounds, as
// 999.99 showing 999 confirms. 1234.2 leaves the box at 1234 and emits nothing. 150 clamps to 300
// and emits it, and 160 clamps to 300 again and stays silent. 3000 and 1e12 clamp to 2500, and
// -40.5 clamps to 300. getFrequency still returns the unclamped value that was set.
TEST(FrequencySelector, ShowsWholeClampedHertzAndKeepsTheExactValue) {
    struct Step {
        double set;
        int shown;
        QList<double> emitted;
    };
    const Step steps[] = {
        {1234.7, 1234, {1234.0}}, {1234.2, 1234, {}},       {150.0, 300, {300.0}},
        {160.0, 300, {}},         {3000.0, 2500, {2500.0}}, {-40.5, 300, {300.0}},
        {1e12, 2500, {2500.0}},   {999.99, 999, {999.0}},
    };
    FrequencySelect select(nullptr, "RxFreq", true);
    QSignalSpy changed(&select, &FrequencySelect::FrequencyChanged);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        // The spy is cleared so each step's expected emissions cover only its own setFrequency.
        changed.clear();
        select.setFrequency(s.set);
        EXPECT_EQ(select.FrequencyBox->value(), s.shown);
        EXPECT_EQ(frequencies(changed), s.emitted);
        EXPECT_EQ(select.getFrequency(), s.set);
    }
}

// One Up press emits 1001, so the box starts at 1000 and steps by one. The stored frequency
// follows the operator's change.
TEST(FrequencySelector, OperatorSteppingTheSpinBoxEmitsTheNewValue) {
    FrequencySelect select(nullptr, "RxFreq", true);
    QSignalSpy changed(&select, &FrequencySelect::FrequencyChanged);
    select.show();
    QTest::keyClick(select.FrequencyBox, Qt::Key_Up);
    EXPECT_EQ(frequencies(changed), QList<double>{1001.0});
    EXPECT_EQ(select.getFrequency(), 1001.0);
}

// Setting the same state twice emits toggleAFC once. By the end there are two emissions, and the
// second carries false, the Wide switch's new state.
TEST(FrequencySelector, SwitchesAreIndependentAndReportTheFunctionSwitch) {
    FrequencySelect select(nullptr, "RxFreq", true);
    select.resize(150, 80);
    select.show();
    QSignalSpy afc(&select, &FrequencySelect::toggleAFC);
    EXPECT_TRUE(select.getAFCWide());
    EXPECT_FALSE(select.State());
    select.setState(true);
    select.setState(true);
    EXPECT_EQ(afc.count(), 1);
    clickRadio(select.Activate);
    EXPECT_FALSE(select.State()) << "a lone switch must turn off again";
    EXPECT_TRUE(select.getAFCWide()) << "the two switches are not exclusive";
    clickRadio(select.Wide);
    EXPECT_FALSE(select.getAFCWide());
    ASSERT_EQ(afc.count(), 2);
    EXPECT_EQ(afc.at(1).at(0).toBool(), false);
    EXPECT_EQ(select.Wide->text(), "Wide");
    EXPECT_EQ(select.Activate->text(), "Frequency");
}

// Passing false as the third argument builds no Wide switch, and setAFCWide is then ignored.
TEST(FrequencySelector, WithoutWideHasNoWideSwitch) {
    FrequencySelect select(nullptr, "TxFreq", false);
    EXPECT_EQ(select.Wide, nullptr);
    EXPECT_FALSE(select.getAFCWide());
    select.setAFCWide(true);
    EXPECT_FALSE(select.getAFCWide());
}

// At 200 by 100 the values are percentages of the size. For example, y 30 and height 35 are 30 %
// and 35 % of 100, and width 176 is 88 % of 200.
TEST(FrequencySelector, PlacesItsChildrenByPercentages) {
    FrequencySelect select(nullptr, "RxFreq", true);
    select.resize(200, 100);
    select.show();
    EXPECT_EQ(select.FrequencyBox->geometry(), QRect(12, 30, 176, 35));
    EXPECT_EQ(select.Activate->geometry(), QRect(10, 65, 88, 35));
    EXPECT_EQ(select.Wide->geometry(), QRect(99, 65, 88, 35));
    EXPECT_EQ(select.frameStyle(), QFrame::WinPanel | QFrame::Raised);
}

// The slider value is 100 minus the threshold: 50 shows threshold 50, and threshold 30 gives value
// 70. The Up key raises the threshold to 31, so the slider value drops to 69.
TEST(SquelchBox, ThresholdIsTheSliderComplementAndUpRaisesIt) {
    CSquelch box(nullptr, "Squelch");
    EXPECT_EQ(box.Slider->value(), 50);
    box.setThreshold(30);
    EXPECT_EQ(box.Slider->value(), 70);
    EXPECT_EQ(box.getThreshold(), 30);
    box.show();
    QTest::keyClick(box.Slider, Qt::Key_Up);
    EXPECT_EQ(box.getThreshold(), 31);
    EXPECT_FALSE(box.getSquelchState());
    box.setSquelchState(true);
    EXPECT_TRUE(box.getSquelchState());
    EXPECT_EQ(box.title(), "Squelch");
    EXPECT_EQ(box.ActivateText->text(), "On/Off");
}

// Threshold 80 (value 20) puts the handle centre above the middle of a 200-pixel slider, and
// threshold 20 (value 80) puts it below.
TEST(SquelchBox, HandleStandsHigherForAHigherThreshold) {
    Slider slider;
    slider.resize(30, 200);
    slider.setValue(100 - 80);
    const int high = slider.handle().center().y();
    slider.setValue(100 - 20);
    const int low = slider.handle().center().y();
    EXPECT_LT(high, 100);
    EXPECT_GT(low, 100);
}

// At threshold 50, level 50 paints cyan and level 51 paints yellow, and level 0 paints neither
// colour. Threshold 0 makes level 30 yellow, and 100 at 100 is cyan.
TEST(SquelchBox, LevelBarIsYellowOnlyAboveTheThreshold) {
    struct Case {
        int threshold;
        int level;
        bool yellow;
        bool cyan;
    };
    const Case cases[] = {
        {50, 0, false, false}, {50, 50, false, true},   {50, 51, true, false},
        {0, 30, true, false},  {100, 100, false, true},
    };
    mySlider slider(nullptr, "Squelch");
    slider.resize(30, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("threshold %1 level %2").arg(c.threshold).arg(c.level).toStdString());
        // The threshold is set through the same complement the squelch box uses.
        slider.setValue(100 - c.threshold);
        slider.setSquelchLevel(c.level);
        const QImage image = slider.grab().toImage();
        EXPECT_EQ(pixelsOf(image, QColor(Qt::yellow)) > 0, c.yellow);
        EXPECT_EQ(pixelsOf(image, QColor(Qt::cyan)) > 0, c.cyan);
    }
}

// At level 75 the yellow area must be more than twice the area at 25. Its top row is expected at 5
// + 190 * 25 / 100 = 52 (integer division). That is a 5-pixel margin plus the upper quarter of a
// 190-pixel track left uncoloured, with a tolerance of one.
TEST(SquelchBox, ColouredPartGrowsFromTheBottomWithTheLevel) {
    mySlider slider(nullptr, "Squelch");
    slider.resize(30, 200);
    slider.setValue(100); // threshold 0: every level is yellow
    slider.setSquelchLevel(25);
    const int quarter = pixelsOf(slider.grab().toImage(), QColor(Qt::yellow));
    slider.setSquelchLevel(75);
    const QImage image = slider.grab().toImage();
    const int threeQuarters = pixelsOf(image, QColor(Qt::yellow));
    EXPECT_GT(threeQuarters, 2 * quarter);
    // The outer loop stops after the first row that holds yellow. Any later hit in that row sets
    // the same y.
    int topmost = image.height();
    for (int y = 0; y < image.height() && topmost == image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::yellow))
                topmost = y;
    EXPECT_NEAR(topmost, 5 + 190 * 25 / 100, 1);
}

// Checks the default trigger text, the unchecked switch and the layout at 200 by 100. Each click
// then toggles the lone switch on and off.
TEST(TriggerBox, StartsWithCqCqAndItsSwitchOff) {
    CTrigger box(nullptr, "Trigger");
    box.resize(200, 100);
    box.show();
    EXPECT_EQ(box.title(), "Trigger");
    EXPECT_EQ(box.TriggerText->text(), "CQ CQ");
    EXPECT_EQ(box.Activate->text(), "Activate");
    EXPECT_FALSE(box.Activate->isChecked());
    EXPECT_EQ(box.TriggerText->geometry(), QRect(10, 30, 180, 30));
    EXPECT_EQ(box.Activate->geometry(), QRect(11, 60, 178, 30));
    clickRadio(box.Activate);
    EXPECT_TRUE(box.Activate->isChecked());
    clickRadio(box.Activate);
    EXPECT_FALSE(box.Activate->isChecked());
}

// Two clicks on the single switch leave it unchecked again.
TEST(RecordingBox, HasOneRecordSwitchWithoutTitle) {
    CRecording box(nullptr, "Recording");
    box.resize(200, 100);
    box.show();
    EXPECT_EQ(box.title(), "");
    EXPECT_EQ(box.Record->text(), "Record QSO");
    EXPECT_EQ(box.Record->geometry(), QRect(10, 30, 180, 55));
    clickRadio(box.Record);
    clickRadio(box.Record);
    EXPECT_FALSE(box.Record->isChecked());
    EXPECT_EQ(box.frameStyle(), QFrame::WinPanel | QFrame::Raised);
}
