/*
 * A titled box with a frequency spin box, an on/off button and, if asked for, a "Wide" button.
 * User edits of the box emit FrequencyChanged. setFrequency() sets the box from an exact frequency
 * that may have a fraction.
 */
#include "FrequencySelect.h"

#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

FrequencySelect::FrequencySelect(QWidget* parent, const char* name, bool wide) : FrameBox(parent) {
    setObjectName(QString::fromLatin1(name));
    Activate = new QRadioButton(this);
    Activate->setObjectName(QStringLiteral("Activate"));
    // Not auto-exclusive, so the two buttons work as independent switches rather than as a pair.
    Activate->setAutoExclusive(false);
    if (wide) {
        Wide = new QRadioButton(this);
        Wide->setObjectName(QStringLiteral("Wide"));
        Wide->setAutoExclusive(false);
        Wide->setChecked(true);
    }
    FrequencyBox = new QSpinBox(this);
    FrequencyBox->setObjectName(QStringLiteral("Frequency"));
    FrequencyBox->setMaximum(MaximumFrequency);
    FrequencyBox->setMinimum(MinimumFrequency);
    // Set before the box, so the first setValue compares equal and emits nothing.
    CurrentFrequency = 1000.0;
    FrequencyBox->setValue(1000);
    languageChange();
    connect(FrequencyBox, &QSpinBox::valueChanged, this, &FrequencySelect::checkFrequency);
    connect(Activate, &QRadioButton::toggled, this, &FrequencySelect::toggleAFC);
}

int FrequencySelect::wholeHertz(double frequency) {
    // Converting a negative or huge double to an integer type is undefined; clamp first.
    if (std::isnan(frequency))
        return MinimumFrequency;
    // Example: 1234.7 gives 1234, and anything below the minimum, including negative infinity,
    // gives the minimum.
    return int(
        std::clamp(std::trunc(frequency), double(MinimumFrequency), double(MaximumFrequency)));
}

void FrequencySelect::languageChange() {
    Activate->setText(tr("Frequency"));
}

void FrequencySelect::setFunctionText(const QString& text) {
    Activate->setText(text);
}

bool FrequencySelect::State() const {
    return Activate->isChecked();
}

void FrequencySelect::setState(bool on) {
    Activate->setChecked(on);
}

bool FrequencySelect::getAFCWide() const {
    return Wide != nullptr && Wide->isChecked();
}

void FrequencySelect::setAFCWide(bool on) {
    if (Wide != nullptr)
        Wide->setChecked(on);
}

void FrequencySelect::checkFrequency(int value) {
    // The comparison is in whole hertz, so a fractional change within the same hertz emits
    // nothing.
    if (value != wholeHertz(CurrentFrequency)) {
        CurrentFrequency = value;
        emit FrequencyChanged(value);
    }
}

void FrequencySelect::setFrequency(double frequency) {
    // The box is set first, so checkFrequency still compares against the old frequency and may
    // emit. The exact value, fraction included, is stored afterwards.
    FrequencyBox->setValue(wholeHertz(frequency));
    CurrentFrequency = frequency;
}

void FrequencySelect::resizeEvent(QResizeEvent* event) {
    FrameBox::resizeEvent(event);
    calculateSizeofComponents();
}

void FrequencySelect::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    const int m = 6 * W / 100;
    const int half = (W - 2 * m) / 2;
    // Example: W=200, H=100 puts the spin box at (12,30,176,35) and the buttons at y 65, each 88
    // wide; with Wide present, they start at x 10 and 99.
    const int y = 30 * H / 100 + 35 * H / 100;
    FrequencyBox->setGeometry(m, 30 * H / 100, W - 2 * m, 35 * H / 100);
    const int x = Wide != nullptr ? m - 2 : m;
    Activate->setGeometry(x, y, half, 35 * H / 100);
    if (Wide != nullptr) {
        Wide->setGeometry(x + half + 1, y, half, 35 * H / 100);
        Wide->setText(QStringLiteral("Wide"));
    }
    setFrameRect(rect());
}
