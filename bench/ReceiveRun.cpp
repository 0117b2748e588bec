// Runs the program's main window receiving from a sound device for a while, as the operator
// would after pressing RX, and reports the processor time the receive ticks took.
#include "CLedButton.h"
#include "CRxDisplay.h"
#include "Kestro.h"
#include "ModemCatalog.h"
#include "Parameter.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <portaudio.h>
#include <vector>

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times each tick of the receive timer: from its timer event to the end of its timeout.
class TickClock : public QObject {
public:
    explicit TickClock(QTimer* timer) {
        timer->installEventFilter(this);
        // Connected after the display's own slot, so this runs when the tick's work is done.
        connect(timer, &QTimer::timeout, this, [this] { end(); });
    }
    void blockProcessed() { WithBlock = true; }
    std::vector<double> withBlock;
    std::vector<double> empty;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            Start = threadSeconds();
            WithBlock = false;
        }
        return false;
    }

private:
    void end() { (WithBlock ? withBlock : empty).push_back(threadSeconds() - Start); }
    double Start = 0.0;
    bool WithBlock = false;
};

bool selectInput(const char* name) {
    for (int i = 0; i < settings.NumberOfInputDevices; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(settings.InputDeviceIds[i]);
        if (info != nullptr && std::strcmp(info->name, name) == 0) {
            settings.InputDevice = i;
            return true;
        }
    }
    return false;
}

void report(const char* what, std::vector<double> ticks) {
    if (ticks.empty()) {
        std::printf("%s: none\n", what);
        return;
    }
    std::sort(ticks.begin(), ticks.end());
    double sum = 0.0;
    for (double t : ticks)
        sum += t;
    std::printf("%s: %zu ticks, median %.3f ms, mean %.3f ms, p95 %.3f ms, worst %.3f ms\n", what,
                ticks.size(), 1e3 * ticks[ticks.size() / 2], 1e3 * sum / double(ticks.size()),
                1e3 * ticks[ticks.size() * 95 / 100], 1e3 * ticks.back());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* device = argc > 1 ? argv[1] : "default";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
    const int channels = argc > 3 ? std::atoi(argv[3]) : 1;

    Kestro window(nullptr, "Kestro");
    window.show();
    settings.DemoMode = false;
    if (!selectInput(device)) {
        std::fprintf(stderr, "no input device named %s\n", device);
        return 2;
    }
    auto* display = window.findChild<CRxDisplay*>("RxDisplay");
    // The first channel is BPSK at 1000 Hz; the others mix every mode across the band.
    const Mode modes[] = {QPSK, RTTY, RTTY2, MFSK16, BPSK, QPSK, MFSK16};
    for (int i = 1; i < channels; ++i) {
        const Mode mode = modes[(i - 1) % 7];
        display->addRxWindow(500 + 230 * i, mode, ModemCatalog::receiveName(mode));
    }
    window.findChild<CLedButton*>("RXTX")->click();
    if (!display->isReceiving()) {
        std::fprintf(stderr, "reception did not start\n");
        return 3;
    }
    QTimer* rxTimer = nullptr;
    for (QTimer* t : display->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (t->isActive() && t->interval() == CRxDisplay::SoundCardTick)
            rxTimer = t;
    if (rxTimer == nullptr) {
        std::fprintf(stderr, "no receive timer\n");
        return 4;
    }
    TickClock clock(rxTimer);
    QObject::connect(display, &CRxDisplay::startPlotting, &clock,
                     [&clock] { clock.blockProcessed(); });
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    display->stop_process_loop();
    std::printf("%d channel(s), %d s\n", channels, seconds);
    report("ticks with a block", clock.withBlock);
    report("ticks without a block", clock.empty);
    return 0;
}
