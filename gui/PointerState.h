#pragma once

// One pointer sample as the screen manager's update receives it (logical pixels; button mask left 1,
// right 2, middle 4).
struct MouseSample {
    float x = -1;
    float y = -1;
    int button = 0;
};

// The two samples controls read. The manager stores each update's sample last, so `now` is the sample
// of the previous update and `before` the one before it; a press is "down now, up before".
struct PointerState {
    MouseSample now;
    MouseSample before;

    bool held() const { return now.button != 0; }
    bool wentDown() const { return now.button != 0 && before.button == 0; }
    bool wentUp() const { return now.button == 0 && before.button != 0; }
};
