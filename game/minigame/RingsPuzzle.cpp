#include "game/minigame/RingsPuzzle.h"

#include <utility>

#include "engine/platform/Rand.h"

namespace RUV::Minigame {
namespace {

int mod4(int value) { return ((value % 4) + 4) % 4; }

using Kind = RingsPuzzle::Move::Kind;
RingsPuzzle::Move turnMove(int ring) { return {Kind::Turn, ring}; }
RingsPuzzle::Move exchangeMove(int way) { return {Kind::Exchange, way}; }

} // namespace

void RingsPuzzle::reset() {
    for (int k = 0; k < 16; ++k) cells_[k] = k;
    turns_ = {0, 0, 0, 0};
}

void RingsPuzzle::shuffle() {
    for (int n = 0; n < 4; ++n) {
        const int a = Kest3::Rand() % 4;
        const int b = (a + 1) % 4;
        const int i = Kest3::Rand() % 4;
        const int j = Kest3::Rand() % 4;
        std::swap(cells_[4 * a + i], cells_[4 * b + j]);
        std::swap(cells_[4 * a + (i + 1) % 4], cells_[4 * b + (j + 1) % 4]);
    }
    // Four random swaps can undo each other; the player must never be handed a finished puzzle.
    if (solved()) {
        std::swap(cells_[0], cells_[11]);
        std::swap(cells_[5], cells_[14]);
    }
}

int RingsPuzzle::cellAt(int ring, int position) const { return 4 * ring + mod4(position + turns_[ring]); }

void RingsPuzzle::turn(int ring) { turns_[ring] = (turns_[ring] + 1) % 4; }

std::array<RingsPuzzle::FacingPair, 2> RingsPuzzle::facingPairs(int way) {
    // Each element crosses straight to the facing cell: way 0 joins ring 0's right side to ring 1's
    // left side, way 1 ring 1's bottom to ring 2's top, way 2 ring 2's left side to ring 3's right
    // side, way 3 ring 3's top to ring 0's bottom.
    static constexpr std::array<std::array<FacingPair, 2>, 4> pairs{{
        {{{1, 0}, {2, 3}}},
        {{{2, 1}, {3, 0}}},
        {{{0, 1}, {3, 2}}},
        {{{1, 2}, {0, 3}}},
    }};
    return pairs[mod4(way)];
}

void RingsPuzzle::exchange(int way) {
    const int ring = mod4(way);
    const int next = (ring + 1) % 4;
    for (const FacingPair& pair : facingPairs(ring)) {
        std::swap(cells_[cellAt(ring, pair.first)], cells_[cellAt(next, pair.second)]);
    }
}

bool RingsPuzzle::solved() const {
    for (int k = 0; k < 16; ++k) {
        if (cells_[k] / 4 != k / 4) return false;
    }
    return true;
}

void RingsPuzzle::setCells(const std::array<int, 16>& cells, const std::array<int, 4>& turns) {
    for (int k = 0; k < 16; ++k) cells_[k] = ((cells[k] % 16) + 16) % 16;
    for (int r = 0; r < 4; ++r) turns_[r] = mod4(turns[r]);
}

int RingsPuzzle::home(int ring, int logical) const { return cells_[4 * ring + mod4(logical)] / 4; }

bool RingsPuzzle::pairOnly(int i, int j) const {
    for (int ring : {i, j}) {
        for (int k = 0; k < 4; ++k) {
            const int h = home(ring, k);
            if (h != i && h != j) return false;
        }
    }
    return true;
}

RingsPuzzle::Move RingsPuzzle::solverMove() const {
    for (auto [i, j] : {std::pair{0, 1}, std::pair{2, 3}}) {
        const Move move = pairOnly(i, j) ? settlePair(i, j) : gatherPair(i, j);
        if (move.kind != Kind::None) return move;
    }
    return {};
}

// Both rings of the pair hold only the pair's elements: sort them between the two rings.
RingsPuzzle::Move RingsPuzzle::settlePair(int i, int j) const {
    auto h = [this](int ring, int k) { return home(ring, k); };
    // Cells g and g + 1 of ring i face cells t + 1 and t of ring j across way i.
    const int g = (turns_[i] + i + 1) % 4;
    const int t = (turns_[j] + j + 2) % 4;
    int z = 0;
    for (int k = 0; k < 4; ++k) z += h(i, k) == i ? 1 : 0;

    if (z == 4) return {};
    if (z == 0) return exchangeMove(i);
    if (z == 2) {
        auto alternating = [&](int ring, int own, int other) {
            return (h(ring, 0) == own && h(ring, 1) == other && h(ring, 2) == own) ||
                   (h(ring, 0) == other && h(ring, 1) == own && h(ring, 2) == other);
        };
        const bool a = alternating(i, i, j);
        const bool b = alternating(j, j, i);
        if (a && b) return h(j, t) == h(i, g) ? exchangeMove(i) : turnMove(i);
        if (a) return h(j, t + 1) == h(j, t) ? exchangeMove(i) : turnMove(j);
        if (b) return h(i, g + 1) == h(i, g) ? exchangeMove(i) : turnMove(i);
        if (h(i, g) == j && h(i, g + 1) == j) {
            return h(j, t) == i && h(j, t + 1) == i ? exchangeMove(i) : turnMove(j);
        }
        return turnMove(i);
    }
    const int q = h(j, t + 2);
    if ((h(i, g) == q && h(i, g + 1) == h(j, t + 3)) ||
        (h(i, g + 2) == h(j, t) && h(i, g + 3) == h(j, t + 1))) {
        return exchangeMove(i);
    }
    if (z == 3) return q == i ? turnMove(i) : turnMove(j);
    return h(i, g + 1) == j ? turnMove(j) : turnMove(i);
}

// Some of the pair's elements still sit in the other two rings: bring them over, two rings at a time.
RingsPuzzle::Move RingsPuzzle::gatherPair(int i, int j) const {
    auto p = [&](int ring, int k) {
        const int h = home(ring, k);
        return h == i || h == j;
    };
    auto count = [&](int ring) {
        int n = 0;
        for (int k = 0; k < 4; ++k) n += p(ring, k) ? 1 : 0;
        return n;
    };
    auto alternates = [&](int ring) {
        return (p(ring, 0) && !p(ring, 1) && p(ring, 2) && !p(ring, 3)) ||
               (!p(ring, 0) && p(ring, 1) && !p(ring, 2) && p(ring, 3));
    };

    const int c = (i + 2) % 4;
    const int d = (i + 3) % 4;
    int f = 0;
    int y = 0;
    if (count(i) == 4) {
        f = count(c) > 0 ? j : c;
        y = count(c) > 0 ? c : d;
    } else {
        f = count(d) > 0 ? i : d;
        y = count(d) > 0 ? d : c;
    }
    const bool yAfter = y == (f + 1) % 4;
    const int way = yAfter ? f : y;
    // Cells W and W + 1 of ring f face cells b + 1 and b of ring y across that way.
    const int w = yAfter ? (turns_[f] + f + 1) % 4 : (turns_[f] + f + 2) % 4;
    const int b = yAfter ? (turns_[y] + y + 2) % 4 : (turns_[y] + y + 1) % 4;
    const int nf = count(f);
    const int ny = count(y);
    const bool yb = p(y, b);
    const bool yb1 = p(y, b + 1);
    const bool fw = p(f, w);
    const bool fw1 = p(f, w + 1);

    if (ny == 0 || nf == 4) return {};
    if (nf == 0) {
        const bool want = (ny >= 3 || (ny == 2 && !alternates(y))) ? (yb && yb1) : (yb || yb1);
        return want ? exchangeMove(way) : turnMove(y);
    }
    if (nf == 1) {
        if (fw || fw1) return turnMove(f);
        if (ny >= 2) return alternates(y) || (yb && yb1) ? exchangeMove(way) : turnMove(y);
        // The lone element of ring y must face the way before turning ring f can line the two up;
        // turning f alone would go round for ever.
        if (!yb && !yb1) return turnMove(y);
        return p(f, w + 2) == yb && p(f, w + 3) == yb1 ? exchangeMove(way) : turnMove(f);
    }
    if (nf == 3) {
        if (p(f, w + 2) == yb && p(f, w + 3) == yb1) return exchangeMove(way);
        return !yb && !yb1 ? turnMove(y) : turnMove(f);
    }
    // nf == 2
    const bool altF = alternates(f);
    if (ny == 1) {
        if (!yb && !yb1) return turnMove(y);
        const bool fw3 = p(f, w + 3);
        if (altF && fw3 != yb1) return turnMove(f);
        if (altF && !fw3 && !yb1 && p(f, w + 2) != yb) return turnMove(f);
        return altF || (!fw && !fw1) ? exchangeMove(way) : turnMove(f);
    }
    const bool altY = alternates(y);
    if (altF && !altY) return yb && yb1 ? exchangeMove(way) : turnMove(y);
    if (altF && altY) return fw != yb1 ? exchangeMove(way) : turnMove(y);
    if (fw || fw1) return turnMove(f);
    if (altY) return exchangeMove(way);
    return yb && yb1 ? exchangeMove(way) : turnMove(y);
}

} // namespace RUV::Minigame
