/*
 * Runs the game's loading screen: each progress call draws one complete frame of the chosen
 * picture under a partial black veil, the translated loading word and up to three dots. The
 * constructor reads the "loadscr" texts once and then frees the file text. Pictures are requested
 * from the background loader while drawing, so a missing file leaves its slot empty and is asked
 * for again on later frames.
 */
#include "game/Loading.h"

#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Input.h"
#include "engine/render/BGLoader.h"
#include "engine/render/Render.h"
#include "game/ShellGlobals.h"
#include "text/BitmapFont.h"

#include <cstdio>

namespace RUV::Loading {
namespace {

// Ahead of the story's preloads (100): the loading screen is on show while they load.
constexpr int32_t kPicturePriority = 1000;
// The veil laid over the picture; the fade out also ramps up to this value rather than to full
// black.
constexpr int kVeilOpacity = 136;
// At 60 ticks per second a dot is added about every third of a second, and the count cycles 0, 1,
// 2, 3, 0.
constexpr int kTicksPerDot = 19;

} // namespace

void NapisLoadingKropkiSlow::Slot::release() {
    if (shared) Kest3::BGLoader_kest3::Instance().ReleaseImage(shared);
    snapshot.reset();
}

void NapisLoadingKropkiSlow::Slot::request(const std::string& path) {
    if (!Kest3::FileExists(path)) return;
    shared = Kest3::BGLoader_kest3::Instance().GetImage(path, kPicturePriority);
}

NapisLoadingKropkiSlow::NapisLoadingKropkiSlow() {
    table_.setFileName("Data/lang.txt");
    std::printf("filename:%s", table_.fileName().c_str());
    table_.readFile();
    table_.loadSection("loadscr");
    table_.releaseFile();
}

NapisLoadingKropkiSlow::~NapisLoadingKropkiSlow() {
    normalPicture_.release();
    widePicture_.release();
    dotPicture_.release();
}

void NapisLoadingKropkiSlow::takeSnapshot(Kest3::Picture* picture) {
    Slot& slot = currentSlot();
    slot.release();
    slot.snapshot = std::make_unique<Kest3::Picture>();
    // The snapshot is a 1024 by 768 target with the given picture drawn at its top-left corner; a
    // null picture leaves nothing drawn.
    slot.snapshot->CreateTarget(1024, 768);
    Kest3::BeginFrame(*slot.snapshot);
    if (picture) picture->Draw(0, 0);
    Kest3::EndFrame();
}

Kest3::Picture* NapisLoadingKropkiSlow::picture() {
    return currentSlot().get();
}

void NapisLoadingKropkiSlow::stepDots() {
    int64_t now = Kest3::TimeTicks60();
    // The first call only starts the clock, so the first dot appears 19 ticks later.
    if (!dotClockStarted_) {
        dotClockStarted_ = true;
        lastDotTick_ = now;
    }
    if (now - lastDotTick_ >= kTicksPerDot) {
        dotCount_ = (dotCount_ + 1) % 4;
        lastDotTick_ = now;
    }
}

void NapisLoadingKropkiSlow::refreshPictures() {
    if (!dotPicture_.get()) dotPicture_.request("Data/kropka_small.png");
    if (requestedName_ != shownName_) {
        shownName_ = requestedName_;
        normalPicture_.release();
        widePicture_.release();
        normalPicture_.request("Data/" + shownName_ + ".png");
        widePicture_.request("Data/" + shownName_ + "_169.png");
    }
    // When the named picture's file is missing, the default "loading" picture is requested
    // instead, and this check repeats each frame while the slot stays empty.
    if (!normalPicture_.get()) normalPicture_.request("Data/loading.png");
    if (!widePicture_.get()) widePicture_.request("Data/loading_169.png");
}

void NapisLoadingKropkiSlow::drawContents() {
    stepDots();
    refreshPictures();
    const std::u16string& text = table_.lookup("loadscr", "loading");
    BitmapFont& font = GlobalFont();
    int textWidth = font.measure(text, 0);

    float width = 0, height = 0, unused = 0;
    if (Kest3::IRender* render = Kest3::GetRender()) render->GetLogicalSize(width, height, unused);
    const int screenWidth = static_cast<int>(width), screenHeight = static_cast<int>(height);

    if (Kest3::Picture* shown = picture(); shown && shown->IsReady()) shown->Draw(0, 0);
    DrawVeil(kVeilOpacity);
    font.drawText(text, screenWidth / 2 - textWidth / 2, screenHeight / 2 + 160, -1.0f, 0, 0, 255, 0xFFFFFFFFu,
                  Kest3::BlendAlpha, 0, 0, -1, -1);
    Kest3::Picture* dot = dotPicture_.get();
    if (dot && dot->IsReady()) {
        const int dotWidth = dot->GetWidth();
        for (int i = 0; i < dotCount_; ++i) {
            // Dots start one dot-width left of centre: with 16-pixel dots on an 800-wide screen, x
            // is 376, 392 and 408.
            dot->Draw(static_cast<float>((i - 1) * dotWidth + screenWidth / 2 - dotWidth / 2),
                      static_cast<float>(screenHeight / 2 + 200));
        }
    }
}

bool NapisLoadingKropkiSlow::progress(int) {
    Kest3::BeginFrame();
    drawContents();
    Kest3::EndFrame();
    return Kest3::PumpEvents();
}

void NapisLoadingKropkiSlow::drawFadeIn(int ms) {
    DrawVeil(VeilOpacity(255 - int64_t{ms} * 255 / fadeInTime(), 255));
}

void NapisLoadingKropkiSlow::drawFadeOut(int ms) {
    // Ramps from 0 up to 136: at 125 of 250 ms the veil is 125 * 136 / 250 = 68.
    DrawVeil(VeilOpacity(int64_t{ms} * kVeilOpacity / fadeOutTime(), kVeilOpacity));
}

} // namespace RUV::Loading
