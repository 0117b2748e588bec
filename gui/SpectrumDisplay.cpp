#include "SpectrumDisplay.h"

#include "CRxChannel.h"
#include "ChannelColours.h"
#include "Palette.h"
#include "Parameter.h"
#include "PixmapArea.h"
#include "SpectrumScale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

const QColor TraceColour = Qt::blue;
const QColor OverloadColour = Qt::red;

// The trace is drawn afresh on every tick; its old image only has to be of the new size.
void resizeTrace(QPixmap& image, QSize size) {
    image = size.isEmpty() ? QPixmap() : QPixmap(size);
    if (!image.isNull())
        image.fill(Qt::white);
}

// Columns stand for fractions of the band, so a new width stretches the old rows to keep each
// signal at its frequency; a new height keeps the newest rows at the top. What no row covers
// is black, the colour of no signal.
void refitWaterfall(QPixmap& image, QSize size) {
    if (size.isEmpty()) {
        image = QPixmap();
        return;
    }
    QPixmap refitted(size);
    refitted.fill(Qt::black);
    if (!image.isNull()) {
        QPainter painter(&refitted);
        const int rows = std::min(image.height(), size.height());
        painter.drawPixmap(QRect(0, 0, size.width(), rows), image,
                           QRect(0, 0, image.width(), rows));
    }
    image = refitted;
}

QSpinBox* frequencyBox(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setSingleStep(100);
    return box;
}

} // namespace

SpectrumDisplay::SpectrumDisplay(QWidget* parent, const char* name)
    : QSplitter(Qt::Vertical, parent) {
    setObjectName(QString::fromLatin1(name));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(2);
    setMidLineWidth(1);
    setChildrenCollapsible(false);

    SpectrumArea = new PixmapArea(this, &SpectrumPixmap, Qt::white);
    resizeTrace(SpectrumPixmap, SpectrumArea->size());
    // Between a resize and the next spectrum the area may be larger than the rows drawn.
    WaterfallArea = new PixmapArea(this, &WaterfallPixmap, Qt::black);
    refitWaterfall(WaterfallPixmap, WaterfallArea->size());

    // The splitter may give the areas their sizes after the display's own resize.
    SpectrumArea->installEventFilter(this);
    WaterfallArea->installEventFilter(this);

    // The range boxes sit below the display, on its parent.
    QWidget* owner = parent != nullptr ? parent : this;
    MaxFreq = frequencyBox(owner, "MaxFreq", 1300, 2500);
    MaxFreq->setValue(2500);
    MinFreq = frequencyBox(owner, "MinFreq", 100, 1200);
    languageChange();

    connect(this, &SpectrumDisplay::frequencyChanged, this, &SpectrumDisplay::setnewFrequency);
}

SpectrumDisplay::~SpectrumDisplay() = default;

void SpectrumDisplay::languageChange() {
    MaxFreq->setSuffix(QStringLiteral(" Hz"));
    MinFreq->setSuffix(QStringLiteral(" Hz"));
}

void SpectrumDisplay::setColorList(std::vector<QColor>* colours) {
    ColorList = colours;
}

void SpectrumDisplay::setVisible(bool visible) {
    QSplitter::setVisible(visible);
    MaxFreq->setVisible(visible);
    MinFreq->setVisible(visible);
}

void SpectrumDisplay::setPhasePointer(std::complex<float>* values) {
    PhaseValues = values;
}

void SpectrumDisplay::startPlot(double* spectrum, bool overload) {
    SpectrumData = spectrum;
    LastOverload = overload;
    translate();
    calcFFT();
    plotspectrum(overload);
}

void SpectrumDisplay::redrawMarkers() {
    fitPixmaps();
    if (SpectrumPixmap.isNull())
        return;
    drawTrace(LastOverload);
    SpectrumArea->update();
}

bool SpectrumDisplay::event(QEvent* event) {
    const bool handled = QSplitter::event(event);
    // The splitter caps its own size by the sum of its areas' maximum heights, which are
    // fractions of the height it has now; the panel must be able to give it any height.
    if (maximumHeight() != QWIDGETSIZE_MAX)
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return handled;
}

bool SpectrumDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == SpectrumArea || watched == WaterfallArea))
        redrawForSize();
    return QSplitter::eventFilter(watched, event);
}

void SpectrumDisplay::mousePressEvent(QMouseEvent* event) {
    // Presses on either area arrive here in the display's coordinates, frame included.
    emit frequencyChanged(SpectrumArea->mapFrom(this, event->position().toPoint()).x());
}

void SpectrumDisplay::setnewFrequency(int x) {
    const double f = SpectrumScale::tuningFrequency(x, SpectrumArea->width(), MinFreq->value(),
                                                    MaxFreq->value());
    if (settings.ActiveChannel != nullptr)
        settings.ActiveChannel->tuneRxFrequency(f);
    emit FrequencyChanged(f);
}

void SpectrumDisplay::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    calculateSizeofComponents();
    redrawForSize();
}

void SpectrumDisplay::redrawForSize() {
    // No new spectrum came: the trace is drawn again, the waterfall only refitted. A row
    // added now could be worked out for one area's width and drawn into the other's.
    translate();
    calcFFT();
    fitPixmaps();
    if (!SpectrumPixmap.isNull())
        drawTrace(false);
    SpectrumArea->update();
    WaterfallArea->update();
}

void SpectrumDisplay::fitPixmaps() {
    if (SpectrumPixmap.size() != SpectrumArea->size())
        resizeTrace(SpectrumPixmap, SpectrumArea->size());
    if (WaterfallPixmap.size() != WaterfallArea->size())
        refitWaterfall(WaterfallPixmap, WaterfallArea->size());
}

void SpectrumDisplay::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    SpectrumArea->setMinimumHeight(H / 2);
    SpectrumArea->setMaximumHeight(80 * H / 100);
    WaterfallArea->setMinimumHeight(H - 80 * H / 100);
    WaterfallArea->setMaximumHeight(H / 2);
    const int y = H + 3 * H / 100 + 3 * H / 100;
    // A tenth of the display, or what the box needs to show its value.
    const int h = std::max(10 * H / 100, MinFreq->minimumSizeHint().height());
    MinFreq->setGeometry(x(), y, W / 3, h);
    MaxFreq->setGeometry(x() + W - W / 3, y, W / 3, h);
}

void SpectrumDisplay::translate() {
    const int width = SpectrumArea->width();
    const int min = MinFreq->value();
    const int max = MaxFreq->value();
    if (width == BinsWidth && min == BinsMin && max == BinsMax)
        return;
    BinsWidth = width;
    BinsMin = min;
    BinsMax = max;
    ColumnBin.resize(std::size_t(std::max(width, 0)));
    ColumnLevel.resize(ColumnBin.size());
    for (int i = 0; i < width; ++i)
        ColumnBin[std::size_t(i)] = SpectrumScale::columnBin(i, width, min, max);
}

void SpectrumDisplay::calcFFT() {
    if (SpectrumData == nullptr)
        return;
    for (std::size_t x = 0; x < ColumnBin.size(); ++x)
        ColumnLevel[x] = SpectrumScale::level(SpectrumData[ColumnBin[x]]);
}

void SpectrumDisplay::plotspectrum(bool overload) {
    fitPixmaps();
    if (!SpectrumPixmap.isNull())
        drawTrace(overload);
    if (!WaterfallPixmap.isNull())
        drawWaterfall();
    SpectrumArea->update();
    WaterfallArea->update();
}

void SpectrumDisplay::drawTrace(bool overload) {
    const int W = SpectrumPixmap.width();
    const int H = SpectrumPixmap.height();
    const double scale = (H - 15) / 100.0;
    const int min = MinFreq->value();
    const int max = MaxFreq->value();

    QPainter painter(&SpectrumPixmap);
    painter.drawPixmap(0, 0, background(SpectrumPixmap.size()));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::black);

    for (CRxChannel* c = settings.FirstRxChannel; c != nullptr; c = c->getNextChannel()) {
        const int id = c->getID();
        // A marker on the trace's signal must not vanish in it.
        if (ColorList != nullptr && id >= 0 && id < int(ColorList->size()))
            painter.setPen(markerColour((*ColorList)[std::size_t(id)], std::size_t(id)));
        const int x = SpectrumScale::markerColumn(c->getRxFrequency(), W, min, max);
        painter.drawLine(x, 0, x, H);
        if (const int second = c->get2RxFrequency(); second != 0) {
            const int x2 = SpectrumScale::markerColumn(second, W, min, max);
            painter.drawLine(x2, 0, x2, H);
        }
    }

    painter.setPen(overload ? OverloadColour : TraceColour);
    if (SpectrumData == nullptr)
        return;
    const int columns = std::min(W, int(ColumnLevel.size()));
    Trace.resize(columns);
    for (int x = 0; x < columns; ++x)
        Trace.setPoint(x, x, H - int(scale * ColumnLevel[std::size_t(x)]) - 15);
    painter.drawPolyline(Trace);
    if (PhaseValues != nullptr)
        plotVector(&painter);
}

const QColor& SpectrumDisplay::markerColour(const QColor& channel, std::size_t id) {
    if (Markers.size() <= id)
        Markers.resize(id + 1);
    auto& [source, marker] = Markers[id];
    if (!marker.isValid() || source != channel) {
        source = channel;
        marker = ChannelColours::marker(channel, Qt::white, {TraceColour, OverloadColour});
    }
    return marker;
}

const QPixmap& SpectrumDisplay::background(QSize size) {
    const int min = MinFreq->value();
    const int max = MaxFreq->value();
    if (Background.size() == size && min == BackgroundMin && max == BackgroundMax &&
        font() == BackgroundFont)
        return Background;
    BackgroundMin = min;
    BackgroundMax = max;
    BackgroundFont = font();
    Background = QPixmap(size);
    Background.fill(Qt::white);
    {
        QPainter painter(&Background);
        painter.setFont(BackgroundFont);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::black);
        paintLineal(&painter, size.width(), size.height());
    }
    return Background;
}

void SpectrumDisplay::paintLineal(QPainter* painter, int W, int H) {
    const int min = MinFreq->value();
    const int max = MaxFreq->value();
    const int n = SpectrumScale::rulerDivisions(max - min);
    const int areaWidth = SpectrumArea->width();
    const int dx = areaWidth / n;
    const int ty = H - H / 10;
    const QFontMetrics metrics(painter->font());
    for (int k = 1; k < n; ++k) {
        const int x = k * dx;
        const QString label = QString::number(SpectrumScale::rulerLabel(k, n, areaWidth, min, max));
        painter->drawText(x - metrics.horizontalAdvance(label) / 2, H, label);
        painter->drawLine(x, ty, x, ty + 2);
    }
    for (int j = 1; j <= 9; ++j)
        painter->drawLine(0, H - j * (H / 10), W, H - j * (H / 10));
}

void SpectrumDisplay::plotVector(QPainter* painter) {
    constexpr int Radius = 20;
    const int left = SpectrumArea->width() / 8;
    const int top = SpectrumArea->height() / 8;
    painter->drawEllipse(left, top, 2 * Radius, 2 * Radius);
    painter->setPen(Qt::green);
    const QPoint centre(left + Radius, top + Radius);
    for (int k = 0; k < 11; ++k) {
        const std::complex<float> z = PhaseValues[k];
        const float a = std::abs(z);
        if (!(a > 0.001f) || !std::isfinite(a))
            continue;
        // Phase 0 points up, +90 degrees to the left.
        painter->drawLine(centre,
                          centre - QPoint(int(z.imag() * Radius / a), int(z.real() * Radius / a)));
    }
}

void SpectrumDisplay::drawWaterfall() {
    const int W = WaterfallPixmap.width();
    // Rows of another band would show their signals at the wrong frequencies.
    if (MinFreq->value() != WaterfallMin || MaxFreq->value() != WaterfallMax) {
        WaterfallMin = MinFreq->value();
        WaterfallMax = MaxFreq->value();
        WaterfallPixmap.fill(Qt::black);
    }
    WaterfallPixmap.scroll(0, 2, WaterfallPixmap.rect());
    if (SpectrumData == nullptr)
        return;
    if (WaterfallRow.width() != W)
        WaterfallRow = QImage(W, 2, QImage::Format_RGB32);
    const int columns = std::min(W, int(ColumnLevel.size()));
    auto* top = reinterpret_cast<QRgb*>(WaterfallRow.scanLine(0));
    auto* second = reinterpret_cast<QRgb*>(WaterfallRow.scanLine(1));
    for (int x = 0; x < columns; ++x)
        top[x] = second[x] =
            color[std::size_t(SpectrumScale::waterfallEntry(ColumnLevel[std::size_t(x)]))].rgb();
    QPainter painter(&WaterfallPixmap);
    painter.drawImage(QPoint(0, 0), WaterfallRow, QRect(0, 0, columns, 2));
}
