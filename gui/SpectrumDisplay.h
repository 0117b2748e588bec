#ifndef KESTRO_SPECTRUMDISPLAY_H
#define KESTRO_SPECTRUMDISPLAY_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPolygon>
#include <QSplitter>
#include <complex>
#include <utility>
#include <vector>

class PixmapArea;
class QSpinBox;

// The received band between "MinFreq" and "MaxFreq": ruler, channel markers, the log power
// trace and a PSK phase scope above a waterfall that grows by two rows with each new
// spectrum. A press tunes the active channel to the frequency under the pointer.
class SpectrumDisplay : public QSplitter {
    Q_OBJECT
public:
    SpectrumDisplay(QWidget* parent = nullptr, const char* name = nullptr);
    ~SpectrumDisplay() override;

    void setColorList(std::vector<QColor>* colours);
    // The range boxes sit on the parent; they come and go with the display.
    void setVisible(bool visible) override;
    std::complex<float>* phasePointer() const { return PhaseValues; }

public slots:
    void startPlot(double* spectrum, bool overload);
    void setPhasePointer(std::complex<float>* values);
    // A channel's marker moved or changed (mode, frequency, colour, another active channel):
    // the last trace is drawn again under the markers as they stand, no waterfall row added.
    void redrawMarkers();

signals:
    void FrequencyChanged(double frequency);
    void frequencyChanged(int x);

protected slots:
    virtual void languageChange();
    void setnewFrequency(int x);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void calculateSizeofComponents();
    void translate();
    void calcFFT();
    void plotspectrum(bool overload);
    void paintLineal(QPainter* painter, int W, int H);
    void plotVector(QPainter* painter);

    QSpinBox* MaxFreq;
    QSpinBox* MinFreq;
    PixmapArea* SpectrumArea;
    PixmapArea* WaterfallArea;
    double* SpectrumData = nullptr;
    std::complex<float>* PhaseValues = nullptr;
    std::vector<int> ColumnLevel; // one per column of the trace area
    std::vector<int> ColumnBin;
    std::vector<QColor>* ColorList = nullptr;
    QPixmap SpectrumPixmap;
    QPixmap WaterfallPixmap;

private:
    void redrawForSize();
    void fitPixmaps();
    void drawTrace(bool overload);
    void drawWaterfall();
    // The white ground with ruler and grid, drawn again only when size, band or font change.
    const QPixmap& background(QSize size);
    // The marker line of a channel colour, worked out again only when the colour changes.
    const QColor& markerColour(const QColor& channel, std::size_t id);

    QPolygon Trace;      // kept between ticks so drawing allocates nothing
    QImage WaterfallRow; // the two new rows, written pixel by pixel
    QPixmap Background;
    QFont BackgroundFont;
    std::vector<std::pair<QColor, QColor>> Markers; // per channel id: list colour, marker
    // The band the waterfall rows were drawn for.
    int WaterfallMin = 0;
    int WaterfallMax = 0;
    bool LastOverload = false; // of the spectrum drawn last
    int BackgroundMin = 0;
    int BackgroundMax = 0;
    // The width and band the column bins were worked out for.
    int BinsWidth = -1;
    int BinsMin = 0;
    int BinsMax = 0;
};

#endif
