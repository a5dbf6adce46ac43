#pragma once
#include <cstdint>

namespace RUV {

// One of the five sliding panes of a scene interface. A pane moves its elements off the screen in its
// direction (or fades them) over a quarter second; a limit keeps part of it on screen.
struct InterfacePane {
    enum Direction : int { Left = 1, Down = 2, Right = 3, Up = 4, Fade = 5 };
    enum State : int { Shown = 0, SlidingIn = 1, Hidden = 2, SlidingOut = 3 };
    static constexpr int64_t kSlideMs = 250;
    static constexpr int kFadeDistance = 255;

    int direction = Fade;
    int distance = 0;
    int64_t startMs = 0;
    bool locked = false;
    int state = Hidden;
    int limit[6] = {0, 0, 0, 0, 0, 0};  // by direction, index 0 unused

    // Pixels (or alpha steps for a fade) the pane is moved out at `now`; ends a finished slide.
    int offset(int64_t now);
    // Only from Hidden (in) or Shown (out), and never while locked; false when refused.
    bool slideIn(int64_t now);
    bool slideOut(int64_t now);
    // The direction word of a pane key's value; anything else keeps `fallback`.
    static int directionFromWord(const char* word, int fallback);
};

// Where an element of a pane is drawn: its layer position shifted by the pane's offset, or (fade) its
// alpha lowered.
struct PanePlacement {
    int dx = 0, dy = 0;
    int alpha = 255;
};
PanePlacement placeInPane(int direction, int offset, int alpha);

} // namespace RUV
