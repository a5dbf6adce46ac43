#include "BalanceStages.h"

#include <array>
#include <bit>
#include <optional>
#include <string>

#include "LayerSpots.h"
#include "MinigameStages.h"
#include "SneakStages.h"
#include "game/minigame/WagaBalance.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;
using Folder = std::filesystem::path;
using RUV::Minigame::WagaBalance;
using Arrangement = std::array<int, WagaBalance::kPans>;  // the figure on pan 1..6

// The arrangement whose sides weigh the same, found from the weights the help page tells, as a player
// with pencil and paper would: every choice of three figures for the left pans, the rest on the right.
std::optional<Arrangement> levelArrangement(WagaBalance::Weighing& level) {
    for (unsigned chosen = 0; chosen < 1u << WagaBalance::kFigures; ++chosen) {
        if (std::popcount(chosen) != WagaBalance::kPans / 2) continue;
        Arrangement pans{};
        std::size_t left = 0, right = WagaBalance::kPans / 2;
        for (int k = 1; k <= WagaBalance::kFigures; ++k) pans[((chosen >> (k - 1)) & 1u) ? left++ : right++] = k;
        WagaBalance balance;
        for (int p = 1; p <= WagaBalance::kPans; ++p) balance.place(p, pans[std::size_t(p - 1)]);
        level = balance.weigh();
        if (level.outcome == WagaBalance::Outcome::Level) return pans;
    }
    return std::nullopt;
}

// Takes figure `figure` from the shelf and sets it on pan `pan`, until the pan shows it: a click the
// game missed is made again.
std::string placeFigure(Session& s, const Folder& folder, int figure, int pan) {
    const std::string name = std::to_string(figure), onPan = std::to_string(pan) + "_" + name;
    const std::string dishName = "scale" + std::to_string(pan);
    const std::optional<LayerSpot> shelf = controlLayer(folder, name, "normal"), dish = controlLayer(folder, dishName, "normal"),
                                   shown = controlLayer(folder, onPan, onPan);
    if (!shelf || !dish || !shown) return "the balance has no figure " + name + ", pan or picture " + onPan + "\n";
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!s.click(shelf->x(), shelf->y()) || !s.click(dish->x(), dish->y())) return "xdotool could not click\n";
        // The figure's middle, well above the pointer resting on the pan.
        if (awaitLayer(s, *shown, shown->box.w / 2, shown->box.h / 2, "figure " + name + " on pan " + std::to_string(pan), 5s)
                .empty())
            return {};
    }
    return "figure " + name + " never stood on pan " + std::to_string(pan) + "\n";
}

// The figures set out as the help's weights balance them, then the bar pressed.
std::string playBalance(Session& s) {
    const Folder folder = s.workDir / "Data" / "MG_R3_waga";
    WagaBalance::Weighing level;
    const std::optional<Arrangement> pans = levelArrangement(level);
    if (!pans) return "no arrangement of the figures balances\n";
    if (std::string problem = awaitBoard(s, folder, "name", "room"); !problem.empty()) return problem;
    if (std::string problem = closeBox(s, "help"); !problem.empty()) return problem;
    for (int p = 1; p <= WagaBalance::kPans; ++p)
        if (std::string problem = placeFigure(s, folder, (*pans)[std::size_t(p - 1)], p); !problem.empty()) return problem;
    const std::optional<LayerSpot> bar = controlLayer(folder, "bar", "normal");
    if (!bar) return "the balance has no bar\n";
    // The bar lights up once every pan holds a figure.
    if (std::string problem = awaitLayer(s, *bar, bar->box.w / 2, 6, "the bar lit", 10s); !problem.empty()) return problem;
    const std::string weighed = "- ROWNO! - " + std::to_string(level.left) + ":" + std::to_string(level.right);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!s.click(bar->x(), bar->y())) return "xdotool could not click\n";
        if (s.game.waitForText(weighed, 5s, s.consoleMark)) return {};
    }
    return "pressing the bar never weighed\n";
}

} // namespace

std::vector<Stage> balanceAndSneakStages(int balanceLine) {
    // The stored value names the line after the one completed.
    std::vector<Stage> stages = {minigameStage(
        "the balance: its help read, the figures set out so that both sides weigh the same, the bar pressed",
        playBalance, "- ROWNO! - ", balanceLine + 1, 180s)};
    for (Stage& sneak : sneakStages(balanceLine + 1)) stages.push_back(std::move(sneak));
    return stages;
}

} // namespace qfe2e
