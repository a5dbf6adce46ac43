#pragma once
#include <array>

namespace RUV::Minigame {

// The balance scale's rules apart from its screen: six figures with hidden weights, three pans on the
// left and three on the right, and the weighing of a full arrangement.
class WagaBalance {
public:
    static constexpr int kFigures = 6;
    static constexpr int kPans = 6;
    enum class Outcome { Level, LeftHeavier, RightHeavier };
    struct Weighing {
        Outcome outcome = Outcome::Level;
        int left = 0, right = 0;
    };

    // The hidden weight of figure 1..6; 0 for "no figure".
    static int weight(int figure);

    void reset();
    // Figure on pan 1..6 (0 = empty); pans 1-3 are the left side, 4-6 the right.
    int pan(int p) const { return valid(p) ? pans_[p - 1] : 0; }
    // Puts `figure` on an empty pan; false (and nothing changes) when the pan is taken or out of range.
    bool place(int p, int figure);
    // Empties the pan; the figure it held, or 0.
    int takeFrom(int p);
    // The pan holding `figure`, or 0.
    int panOf(int figure) const;
    bool full() const;
    // The side sums with the beams' own weights (5 on the left, 10 on the right).
    Weighing weigh() const;

private:
    static bool valid(int p) { return p >= 1 && p <= kPans; }
    std::array<int, kPans> pans_{};
};

// The cursor pictures of figures 1 to 6 in a balance's art folder, by the fixed names the two art
// sets give them.
inline constexpr const char* kCursorFiles[WagaBalance::kFigures] = {
    "normal___f3ddd2cd.png", "normal___63cef8fd.png", "normal___f1f0b436.png",
    "normal___f4973c26.png", "normal___1a0ce9f6.png", "normal___99787d93.png"};
inline constexpr const char* kWideCursorFiles[WagaBalance::kFigures] = {
    "normal___39f1e5b7.png", "normal___ce64883d.png", "normal___655fb0cf.png",
    "normal___a8ad375d.png", "normal___c934a850.png", "normal___3e737c76.png"};

} // namespace RUV::Minigame
