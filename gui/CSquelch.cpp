/*
 * Draws and lays out the squelch box: a vertical slider whose handle picks the threshold, a bar
 * behind it that shows the latest signal level, and an on/off switch with its label below. The
 * owner pushes each new level through CSquelch::setSquelchLevel, which stores it in the slider and
 * repaints. The threshold and the switch state are only read back through the getters. Slider
 * value and threshold mirror each other as threshold = 100 - value, and both setThreshold and
 * getThreshold keep to that.
 */
#include "CSquelch.h"

#include "Palette.h"

#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionSlider>

mySlider::mySlider(QWidget* parent, const char* name)
    : QSlider(Qt::Vertical, parent),
      GeometryStyle(QStyleFactory::create(QStringLiteral("Windows"))) {
    setObjectName(QString::fromLatin1(name));
    setRange(0, 100);
    setTickPosition(QSlider::NoTicks);
    setTickInterval(10);
    // The threshold is 100 - value, so value 0 must stand at the top as the bar's full mark;
    // a vertical slider puts its minimum at the bottom unless inverted.
    setInvertedAppearance(true);
    setInvertedControls(true);
    // Value 50 gives a threshold of 50 until setThreshold is called.
    setValue(50);
}

mySlider::~mySlider() = default;

void mySlider::setSquelchLevel(int level) {
    SquelchLevel = level;
    update();
}

// Paints everything itself and never calls QSlider's own painting: a sunken 10-pixel bar, the
// level fill, rounded caps at both ends and a pointer-shaped handle.
void mySlider::paintEvent(QPaintEvent*) {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    QStyle* geometry = GeometryStyle ? GeometryStyle.get() : style();
    const QRect groove =
        geometry->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle =
        geometry->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const QColor shadow = palette().color(QPalette::Shadow);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);

    QPainter p(this);
    // The bar stands 5 pixels in from the top and the bottom; x0 is the groove's left edge shifted
    // by half the widget width.
    const int x0 = groove.left() + width() / 2 - 3;
    const int y0 = 5;
    const int bh = height() - 10;
    p.fillRect(x0, y0, 10, bh, dark);

    // The height of the empty part, measured from the top, so the fill grows upwards: bh 100 and
    // level 30 give fillTop 70 and a 30-pixel fill at the bottom.
    const int fillTop = bh * (100 - SquelchLevel) / 100;
    // A level equal to the threshold counts as below it; level 0 fills in the bar's own colour, so
    // no fill shows.
    QColor fill = SquelchLevel > getThreshold() ? color[192] : color[127];
    if (SquelchLevel == 0)
        fill = dark;

    // A dark outer edge, shadow inside on the left and bottom, and a light outer edge at the
    // bottom and right together give a sunken groove.
    p.setPen(dark);
    p.drawLine(x0, y0, x0, y0 + bh - 1);
    p.setPen(shadow);
    p.drawLine(x0 + 1, y0 + 1, x0 + 1, y0 + bh - 2);
    p.drawLine(x0 + 1, y0 + bh - 2, x0 + 8, y0 + bh - 2);
    p.drawLine(x0 + 8, y0 + 1, x0 + 8, y0 + bh - 2);
    p.setPen(light);
    p.drawLine(x0, y0 + bh - 1, x0 + 9, y0 + bh - 1);
    p.drawLine(x0 + 9, y0, x0 + 9, y0 + bh - 1);

    p.fillRect(x0 + 1, y0 + fillTop, 8, bh - fillTop, fill);

    p.setBrush(dark);
    p.setPen(dark);
    // Angles are in sixteenths of a degree: the upper half-disc caps the top of the bar, and the
    // lower one, in the fill colour, closes the bottom.
    p.drawPie(x0, 0, 9, 9, 0, 180 * 16);
    p.setBrush(fill);
    p.setPen(fill);
    p.drawPie(x0, bh, 9, 9, 180 * 16, 180 * 16);
    p.setPen(dark);
    p.drawArc(x0, bh, 9, 9, 180 * 16, 90 * 16);
    p.setPen(light);
    p.drawArc(x0, bh, 9, 9, 270 * 16, 90 * 16);

    const int left = handle.left();
    const int top = handle.top();
    const int right = handle.right();
    const int bottom = handle.bottom();
    const int half = handle.height() / 2;
    // Six corners of a block with a point on the right, taken from the handle rectangle of the
    // geometry style.
    const QPoint pointer[] = {
        {left + 1, top + 1},
        {right - half + 2, top + 1},
        {right - 1, top + half - 1},
        {right - 1, bottom - half + 1},
        {right - half + 2, bottom - 1},
        {left + 1, bottom - 1},
    };
    p.setPen(Qt::NoPen);
    p.setBrush(palette().button());
    p.drawPolygon(pointer, int(std::size(pointer)));

    struct Edge {
        QPalette::ColorRole role;
        QPoint from;
        QPoint to;
    };
    // A shadow outline, light top and left inner edges and dark lower-right inner edges make the
    // pointer look raised.
    const Edge edges[] = {
        {QPalette::Shadow, {left, top + 1}, {left, bottom - 1}},
        {QPalette::Shadow, {right - half + 2, top}, {right, top + half - 2}},
        {QPalette::Shadow, {right - half + 2, bottom}, {right, top + half + 2}},
        {QPalette::Shadow, {right, top + half - 2}, {right, top + half + 2}},
        {QPalette::Shadow, {left + 1, top}, {right - half + 2, top}},
        {QPalette::Shadow, {left + 1, bottom}, {right - half + 2, bottom}},
        {QPalette::Light, {left + 1, top + 2}, {left + 1, bottom - 2}},
        {QPalette::Light, {left + 1, top + 1}, {right - half + 2, top + 1}},
        {QPalette::Light, {right - half + 2, top + 1}, {right - 1, top + half - 2}},
        {QPalette::Dark, {right - 1, top + half - 2}, {right - 1, top + half + 2}},
        {QPalette::Dark, {right - half + 2, bottom - 1}, {right - 1, top + half + 2}},
        {QPalette::Dark, {left + 1, bottom - 1}, {right - half + 2, bottom - 1}},
    };
    p.setBrush(Qt::NoBrush);
    for (const Edge& e : edges) {
        p.setPen(palette().color(e.role));
        p.drawLine(e.from, e.to);
    }
}

CSquelch::CSquelch(QWidget* parent, const char* name) : FrameBox(parent) {
    setObjectName(QString::fromLatin1(name));
    Slider = new mySlider(this, "Squelch");
    Activate = new QRadioButton(this);
    Activate->setObjectName(QStringLiteral("Activate"));
    // Not auto-exclusive, so a second click turns it off again.
    Activate->setAutoExclusive(false);
    ActivateText = new QLabel(this);
    ActivateText->setObjectName(QStringLiteral("ActivateText"));
    ActivateText->setAlignment(Qt::AlignHCenter);
    languageChange();
}

void CSquelch::languageChange() {
    setTitle(tr("Squelch"));
    ActivateText->setText(tr("On/Off"));
}

void CSquelch::setSquelchLevel(int level) {
    // The slider repaints itself, and this box is repainted as well.
    Slider->setSquelchLevel(level);
    update();
}

int CSquelch::getThreshold() const {
    return Slider->getThreshold();
}

void CSquelch::setThreshold(int threshold) {
    // Threshold 30 puts the slider value at 70, and getThreshold then returns 100 - 70 = 30.
    Slider->setValue(100 - threshold);
}

bool CSquelch::getSquelchState() const {
    return Activate->isChecked();
}

void CSquelch::setSquelchState(bool on) {
    Activate->setChecked(on);
}

void CSquelch::resizeEvent(QResizeEvent* event) {
    FrameBox::resizeEvent(event);
    calculateSizeofComponents();
}

// Proportional layout: W 80 and H 200 give the slider (30, 20, 20, 140), the switch (30, 160, 20,
// 20) below it and the label (4, 180, 72, 20), centred at 90 % of the width.
void CSquelch::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    const int s = 25 * W / 100;
    const int x = (W - s) / 2;
    const int h = 70 * H / 100;
    const int g = 10 * H / 100;
    const int l = 90 * W / 100;
    Slider->setGeometry(x, g, s, h);
    Activate->setGeometry(x, g + h, s, g);
    ActivateText->setGeometry((W - l) / 2, g + h + g, l, g);
    // The frame is drawn around the whole box.
    setFrameRect(rect());
}
