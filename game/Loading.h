#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/LanguageTable.h"

namespace Kest3 { class Picture; }

namespace RUV {

// What the player sees while a step loads, and the black veils of the fades into and out of steps.
// Main thread only.
class ILoading {
public:
    // The picture to show, as a name under `Data/` without extension.
    virtual void setPicture(const std::string& name) = 0;
    // Renders `picture` into the loading screen's own picture.
    virtual void takeSnapshot(Kest3::Picture* picture) = 0;
    virtual Kest3::Picture* picture() = 0;
    // One complete frame (begin, draw, end, pump); the pump's answer. The percentage is not shown.
    virtual bool progress(int percent) = 0;
    // Queue the veil into the caller's frame; `ms` counts from the start of the fade.
    virtual void drawFadeIn(int ms) = 0;
    virtual void drawFadeOut(int ms) = 0;
    virtual int fadeInTime() = 0;
    virtual int fadeOutTime() = 0;
    virtual ~ILoading() = default;
};

namespace Loading {

// Integer veil arithmetic in 64 bits, clamped to 0..maximum.
int VeilOpacity(int64_t value, int maximum);
// Draws the blank picture over the whole logical screen in black at `opacity` (0..255).
void DrawVeil(int opacity);

// Both screens fade into and out of a step over the same quarter second.
inline constexpr int kScreenFadeMs = 250;

// Used while `Data/startup.txt` plays: nothing but the fades.
class Blank : public ILoading {
public:
    void setPicture(const std::string&) override {}
    void takeSnapshot(Kest3::Picture*) override {}
    Kest3::Picture* picture() override;
    bool progress(int percent) override;
    void drawFadeIn(int ms) override;
    void drawFadeOut(int ms) override;
    int fadeInTime() override { return kScreenFadeMs; }
    int fadeOutTime() override { return kScreenFadeMs; }
};

// Used for the game: a picture behind a veil, the word for "loading" and three dots stepping in turn.
class NapisLoadingKropkiSlow : public ILoading {
public:
    NapisLoadingKropkiSlow();
    ~NapisLoadingKropkiSlow() override;

    void setPicture(const std::string& name) override { requestedName_ = name; }
    void takeSnapshot(Kest3::Picture* picture) override;
    Kest3::Picture* picture() override;
    bool progress(int percent) override;
    void drawFadeIn(int ms) override;
    void drawFadeOut(int ms) override;
    int fadeInTime() override { return kScreenFadeMs; }
    int fadeOutTime() override { return kScreenFadeMs; }

    // Everything `progress` draws, queued into the current frame; `progress` wraps it in a frame of
    // its own. Tests end that frame without presenting and read the pixels back.
    void drawContents();
    void setWide(bool wide) { wide_ = wide; }

private:
    // A picture slot of one width class: a shared picture from the loader, or a snapshot it owns.
    struct Slot {
        Kest3::Picture* shared = nullptr;
        std::unique_ptr<Kest3::Picture> snapshot;
        Kest3::Picture* get() const { return snapshot ? snapshot.get() : shared; }
        void release();
        // Asks the loader for the file; a missing file is not requested, so the slot stays empty.
        void request(const std::string& path);
    };

    Slot& currentSlot() { return wide_ ? widePicture_ : normalPicture_; }
    void stepDots();
    void refreshPictures();

    bool wide_ = false;
    std::string shownName_;
    std::string requestedName_ = "loading";
    Slot normalPicture_;  // "Data/" + name + ".png"
    Slot widePicture_;    // "Data/" + name + "_169.png"
    LanguageTable table_;  // section "loadscr"

    // Companions of the single instance.
    Slot dotPicture_;              // `Data/kropka_small.png`
    int dotCount_ = 0;             // 0..3
    bool dotClockStarted_ = false;
    int64_t lastDotTick_ = 0;      // 60-per-second ticks
};

// The single blank screen.
Blank& BlankScreen();
// The single slow-dots screen, created on first use; every call sets its wide flag.
NapisLoadingKropkiSlow& SlowDotsScreen(bool wide);

} // namespace Loading
} // namespace RUV
