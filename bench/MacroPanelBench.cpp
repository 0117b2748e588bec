// The macro panel filled from the store, as after start-up and after every macro dialog:
// the old buttons go and one button per macro is made, given the font and placed.

#include "MacroWindow.h"
#include "Macros.h"
#include "Parameter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <benchmark/benchmark.h>

namespace {

void BM_MacroPanelRebuild(benchmark::State& state) {
    settings = Parameter();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    settings.Font = &font;
    Macros store;
    for (int i = 0; i < state.range(0); ++i)
        store.insert(QStringLiteral("CQ %1").arg(i), QStringLiteral("cq de @CALLSIGN@"),
                     i % 2 == 0 ? QStringLiteral("Ctrl+%1").arg(i % 10) : QString(), i + 1);
    MacroWindow panel(nullptr, "MacroBox");
    panel.resize(300, 200);
    for (auto _ : state) {
        panel.updateMacroWindow(&store);
        // The event loop runs before the old buttons are deleted; that is part of it.
        QCoreApplication::sendPostedEvents();
    }
    state.SetComplexityN(state.range(0));
    settings.Font = nullptr;
}

} // namespace

BENCHMARK(BM_MacroPanelRebuild)
    ->RangeMultiplier(4)
    ->Range(64, 16384)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
