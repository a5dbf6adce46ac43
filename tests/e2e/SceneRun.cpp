#include "SceneRun.h"

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace qfe2e {

namespace {

using namespace std::chrono_literals;

struct Spot {
    std::string name;
    int x = 0, y = 0;
};

PsdLayerList readLayers(const std::filesystem::path& folder) {
    std::ifstream in(folder / "layers_PK.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    PsdLayerList list;
    list.parseLayers(text.str());
    return list;
}

// The middles of the layers whose parameters carry `key` (and `value`, when given), in layer order.
std::vector<Spot> spots(const std::filesystem::path& folder, const std::string& key, const std::string& value = "") {
    std::vector<Spot> found;
    for (const PsdLayer& layer : readLayers(folder).layers) {
        ParamList params;
        params.parse(layer.name);
        params.parse(layer.groupPath);
        if (params.has(key) && (value.empty() || params.get(key) == value))
            found.push_back({params.get(key), layer.left + layer.width / 2, layer.top + layer.height / 2});
    }
    return found;
}

std::string waitForLine(Session& s, const std::string& line, std::size_t& from, std::chrono::milliseconds timeout) {
    return pollUntil(
        [&]() -> std::string {
            const std::size_t at = s.game.output().find(line, from);
            if (at == std::string::npos) return "the console never showed \"" + line + "\"\n";
            from = at + line.size();
            return {};
        },
        timeout);
}

std::string clickAll(Session& s, const std::vector<Spot>& targets) {
    for (const Spot& target : targets) {
        if (!s.click(target.x, target.y)) return "xdotool could not click " + target.name + "\n";
        std::this_thread::sleep_for(300ms);
    }
    return {};
}

std::string clickOne(Session& s, const std::vector<Spot>& found, const std::string& what) {
    if (found.empty()) return "the demo's layers have no " + what + "\n";
    if (!s.click(found.front().x, found.front().y)) return "xdotool could not click " + what + "\n";
    std::this_thread::sleep_for(700ms);
    return {};
}

// Waits until the scene has drawn its first frame and its fade-in is over.
std::string waitForScene(Session& s, std::size_t& from) {
    std::string problem = waitForLine(s, "____psdPath before totalscreens etc: Lighthouse", from, 60s);
    if (problem.empty()) problem = waitForLine(s, "\n Interface load took:", from, 30s);
    if (problem.empty()) problem = waitForLine(s, "\nActivate duration:", from, 30s);
    if (problem.empty()) std::this_thread::sleep_for(1s);
    return problem;
}

} // namespace

std::string leaveDemoScene(Session& s, std::size_t from) {
    const std::filesystem::path data = s.workDir / "Data";
    if (std::string problem = waitForScene(s, from); !problem.empty()) return problem;
    if (std::string problem = clickOne(s, spots(data / "Interface", "textarea", "menu"), "the menu button"); !problem.empty())
        return problem;
    return clickOne(s, spots(data / "Interface", "confirm", "yes"), "the popup's yes");
}

std::string playDemoScene(Session& s, std::size_t from) {
    const std::filesystem::path data = s.workDir / "Data";
    std::string problem = waitForScene(s, from);
    if (!problem.empty()) return problem;

    const std::vector<Spot> cliff = spots(data / "Lighthouse", "tofind");
    if (cliff.size() < 6) return "the cliff has fewer than six things to find\n";
    if (!(problem = clickAll(s, cliff)).empty()) return problem;
    std::this_thread::sleep_for(500ms);
    // The key went into the bag: take it to the keyhole; the keeper's line then waits to be closed.
    if (!(problem = clickOne(s, spots(data / "Interface", "itemarea", "1"), "the first bag slot")).empty()) return problem;
    if (!(problem = clickOne(s, spots(data / "Lighthouse", "object", "keyhole"), "the keyhole")).empty()) return problem;
    if (!(problem = clickOne(s, spots(data / "Interface", "hide", "dialog"), "the dialog's close button")).empty())
        return problem;
    if (!(problem = clickOne(s, spots(data / "Lighthouse", "link", "stairs"), "the stairs")).empty()) return problem;
    if (!(problem = waitForLine(s, "\n Activate 2 \n", from, 10s)).empty()) return "the stairs led nowhere: " + problem;
    std::this_thread::sleep_for(1500ms);

    if (!(problem = clickAll(s, spots(data / "Lamproom", "tofind"))).empty()) return problem;
    return waitForLine(s, "[DESTROY] destroying group: data/Lighthouse\n", from, 20s);
}

} // namespace qfe2e
