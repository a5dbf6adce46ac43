/*
 * Keeps which figure stands on each of six pans, pans 1 to 3 making the left side and 4 to 6 the
 * right, and weighs a full arrangement. Figures and pans are numbered from 1; 0 means none.
 */
#include "game/minigame/WagaBalance.h"

namespace RUV::Minigame {
namespace {

constexpr int kWeights[WagaBalance::kFigures] = {20, 30, 15, 23, 13, 24};
// The beams are not alike: the right one weighs more, which is why the obvious halves do not balance.
constexpr int kLeftBeam = 5, kRightBeam = 10;

} // namespace

// Any number outside 1 to 6 weighs 0, which makes an empty pan add nothing to a side.
int WagaBalance::weight(int figure) { return figure >= 1 && figure <= kFigures ? kWeights[figure - 1] : 0; }

void WagaBalance::reset() { pans_.fill(0); }

bool WagaBalance::place(int p, int figure) {
    // The same figure may be placed on two pans; only the pan and the figure number are checked.
    if (!valid(p) || pans_[p - 1] != 0 || figure < 1 || figure > kFigures) return false;
    pans_[p - 1] = figure;
    return true;
}

int WagaBalance::takeFrom(int p) {
    if (!valid(p)) return 0;
    const int figure = pans_[p - 1];
    // Emptying an already empty pan returns 0 and changes nothing.
    pans_[p - 1] = 0;
    return figure;
}

int WagaBalance::panOf(int figure) const {
    for (int p = 1; p <= kPans; ++p) {
        // A figure of 0 never matches, so an empty pan is not reported as holding "no figure".
        if (figure != 0 && pans_[p - 1] == figure) return p;
    }
    return 0;
}

bool WagaBalance::full() const {
    for (int figure : pans_) {
        if (figure == 0) return false;
    }
    return true;
}

WagaBalance::Weighing WagaBalance::weigh() const {
    Weighing w;
    // The six weights total 125, so both sides weigh 70 only when the left figures weigh 65 and
    // the right ones 60.
    w.left = weight(pans_[0]) + weight(pans_[1]) + weight(pans_[2]) + kLeftBeam;
    w.right = weight(pans_[3]) + weight(pans_[4]) + weight(pans_[5]) + kRightBeam;
    w.outcome = w.left == w.right ? Outcome::Level : w.left > w.right ? Outcome::LeftHeavier : Outcome::RightHeavier;
    return w;
}

} // namespace RUV::Minigame
