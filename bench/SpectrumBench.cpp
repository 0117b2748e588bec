// One spectrum drawn by the display in the control panel, as on every receive tick.

#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "ControlPanel.h"
#include "Parameter.h"
#include "SpectrumDisplay.h"

#include <QApplication>
#include <QTabBar>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A noise floor of random powers with a strong signal near 1000 Hz.
std::vector<double> noisySpectrum() {
    std::mt19937 random(12);
    std::uniform_real_distribution<double> decades(2.0, 4.0);
    std::vector<double> spectrum(2048);
    for (double& p : spectrum)
        p = std::pow(10.0, decades(random));
    for (int bin = 365; bin <= 378; ++bin)
        spectrum[std::size_t(bin)] = 1e7;
    return spectrum;
}

// panelWidth/panelHeight place the display as the main window does; traceWidth, when set,
// widens the display itself to a trace area of that many columns.
// repaint also puts both areas on the screen, as the event loop does after the tick.
void drawOneSpectrum(benchmark::State& state, int panelWidth, int panelHeight, int traceWidth,
                     bool repaint = false) {
    settings = Parameter();
    QWidget host;
    auto* rx = new CRxDisplay(&host, "RxDisplay");
    rx->addRxWindow(1500, RTTY, "Rx 2");
    rx->findChild<QTabBar*>()->setCurrentIndex(0);
    auto* panel = new ControlPanel(&host, "Control");
    panel->setGeometry(0, 0, panelWidth, panelHeight);
    SpectrumDisplay* display = panel->Spectrum;
    std::vector<QColor> colours{Qt::black, Qt::darkGreen};
    display->setColorList(&colours);
    display->setPhasePointer(settings.ActiveChannel->getPhasePointer());
    host.show();
    QApplication::processEvents();
    if (traceWidth > 0) {
        display->resize(traceWidth + 2 * display->frameWidth(), 353);
        QApplication::processEvents();
    }
    std::vector<double> spectrum = noisySpectrum();
    for (auto _ : state) {
        display->startPlot(spectrum.data(), false);
        if (repaint) {
            display->widget(0)->repaint();
            display->widget(1)->repaint();
        }
        benchmark::ClobberMemory();
    }
    state.counters["columns"] = display->widget(0)->width();
    state.counters["trace rows"] = display->widget(0)->height();
    state.counters["waterfall rows"] = display->widget(1)->height();
    host.hide();
    settings = Parameter();
}

// The panel of a main window at its default size, 640 x 579.
void BM_StartPlotDefaultSize(benchmark::State& state) {
    drawOneSpectrum(state, 640, 40 * 579 / 100, 0);
}

void BM_StartPlot1920Wide(benchmark::State& state) {
    drawOneSpectrum(state, 640, 40 * 579 / 100, 1920);
}

void BM_StartPlot1920WideAndRepaint(benchmark::State& state) {
    drawOneSpectrum(state, 640, 40 * 579 / 100, 1920, true);
}

} // namespace

BENCHMARK(BM_StartPlotDefaultSize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartPlot1920Wide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartPlot1920WideAndRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Widgets need a platform; the offscreen one draws exactly as a screen would.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
