// The cost of one tick without painting: the stepping rules alone, and the whole tick handler
// through the window with the picture box hidden, so that showing a frame only hands over a
// reference. One more case paints, on Qt's offscreen platform, to show what painting adds.
#include "description.h"
#include "embeddeddescription.h"
#include "image.h"
#include "kovrel.h"
#include "picture.h"
#include "picturebox.h"
#include "steppingrules.h"
#include "timer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <span>

namespace {

// The state that activation leaves, with `command` pending in n.
RunningState activated(std::int16_t command)
{
    RunningState s;
    s.n = command;
    s.v1 = 7;
    s.v2 = 8;
    return s;
}

// The commands that a tick can find in n: running, stopped, reverse, forward, step back, step
// forward. After the first tick each settles into its steady state, which is what repeats.
void BM_SteppingRules(benchmark::State &state)
{
    RunningState s = activated(static_cast<std::int16_t>(state.range(0)));
    for (auto _ : state) {
        std::int32_t slot = applySteppingRules(s);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SteppingRules)->ArgName("n")->Arg(1)->Arg(0)->Arg(-1)->Arg(3)->Arg(-2)->Arg(2);

// The window as the program builds it from its embedded description, activated, its own timer
// quieted so that only the ticks raised here run.
std::unique_ptr<Kovrel> activatedWindow()
{
    auto window = std::make_unique<Kovrel>(forms::readDescription(embeddedDescription()));
    window->Timer1.setInterval(std::numeric_limits<std::int32_t>::max());
    emit window->activate();
    return window;
}

void BM_TimerTickUnpainted(benchmark::State &state)
{
    auto window = activatedWindow();
    window->Picture1.hide();
    for (auto _ : state)
        emit window->Timer1.timer();
    benchmark::DoNotOptimize(window->Picture1.picture().get());
}
BENCHMARK(BM_TimerTickUnpainted);

void BM_TimerTickPaintedOffscreen(benchmark::State &state)
{
    auto window = activatedWindow();
    window->show();
    QApplication::processEvents();
    for (auto _ : state)
        emit window->Timer1.timer();
    benchmark::DoNotOptimize(window->Picture1.picture().get());
}
BENCHMARK(BM_TimerTickPaintedOffscreen)->Unit(benchmark::kMicrosecond);

// Building the window as start-up does: reading the description, decoding the eight frames side
// by side, creating the controls.
void BM_BuildWindow(benchmark::State &state)
{
    for (auto _ : state) {
        Kovrel window(forms::readDescription(embeddedDescription()));
        benchmark::DoNotOptimize(window.Image1.item(1).picture().get());
    }
}
BENCHMARK(BM_BuildWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame decoded on its own, for comparison with the eight decoded side by side.
void BM_DecodeOneFrame(benchmark::State &state)
{
    const forms::ControlDescription description = forms::readDescription(embeddedDescription());
    std::span<const std::byte> jpeg;
    for (const auto &control : description.controls)
        if (!control.picture.empty())
            jpeg = control.picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(forms::decodeJpeg(jpeg).get());
}
BENCHMARK(BM_DecodeOneFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Widgets without a display: the ticks measured here never reach a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
