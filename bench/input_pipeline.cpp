// What one frame's worth of input costs: the message stage turning SDL events into device events,
// and the input update folding them into the polled state. Both run on the main thread every frame.
#include "engine/platform/EventTranslate.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Kest3;

// Motion, a click and a typed key: the mix of a busy frame.
void BM_TranslateEvents(benchmark::State& state) {
    PointerTracker pointer;
    pointer.SetClientSize(1024, 768);
    std::vector<DeviceEvent> out;
    SDL_Event events[4]{};
    events[0].type = SDL_MOUSEMOTION;
    events[0].motion.x = 300;
    events[0].motion.y = 200;
    events[1].type = SDL_MOUSEBUTTONDOWN;
    events[1].button.button = SDL_BUTTON_LEFT;
    events[2].type = SDL_KEYDOWN;
    events[2].key.keysym.sym = SDLK_BACKSPACE;
    events[2].key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    events[3].type = SDL_KEYUP;
    events[3].key.keysym.sym = SDLK_BACKSPACE;
    events[3].key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    uint64_t now = 0;
    for (auto _ : state) {
        out.clear();
        for (const SDL_Event& e : events) TranslateSdlEvent(e, ++now, pointer, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_TranslateEvents);

// A frame with `range(0)` queued events folded by one input update. Once the queue has grown the
// steady state must not allocate, which keeps this flat per event.
void BM_UpdateInput(benchmark::State& state) {
    ResetInputForTesting();
    SetLogicalSize(1024, 768);
    const int perFrame = static_cast<int>(state.range(0));
    uint64_t now = 0;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) {
            DeviceEvent e;
            e.kind = (i & 1) ? DevicePointerMoved : DeviceCharacter;
            e.time = ++now;
            e.x = i;
            e.y = i;
            QueueDeviceEvent(e);
        }
        UpdateInput(now);
        while (PopChar() != 0) {}
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_UpdateInput)->Arg(4)->Arg(64)->Arg(1024);

} // namespace

BENCHMARK_MAIN();
