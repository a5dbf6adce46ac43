#include <dirent.h>
#include <map>
#include <memory>

#include "app/MenuLabels.h"
#include "check/Checks.h"
#include "check/Context.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "ximage/PsdLayerList.h"

namespace QuenfoldCheck {
namespace {

constexpr const char* kMenuFolder = "Data/menu";

std::string layerPlace(std::size_t index, const PsdLayer& layer) {
    return "layer " + std::to_string(index) + " `" + layer.name + "`";
}

// Each control kind takes the first visible layer whose own name carries its picture key; a second
// one with the same key and value is never drawn.
void checkPictureKeys(Context& context, const std::string& realFolder, const Screen& screen, const PsdLayerList& list) {
    std::size_t cursor = 0;
    const auto indexOf = [&](const PsdLayer& layer) {
        while (cursor < list.layers.size() &&
               (list.layers[cursor].name != layer.name || list.layers[cursor].groupPath != layer.groupPath))
            ++cursor;
        // Past the match, so a later layer of the same name is found at its own place.
        return cursor < list.layers.size() ? cursor++ : cursor;
    };
    for (const ControlGroup& group : screen.controlGroups(list)) {
        std::map<std::pair<std::string, std::string>, std::size_t> firstWith;
        for (const ControlLayer& entry : group.layers) {
            const std::size_t index = indexOf(entry.layer);
            if (entry.layer.visible == 0 || entry.own.size() == 0 || index >= list.layers.size()) continue;
            const std::vector<std::string>& values = entry.own.valuesAt(0);
            const std::pair<std::string, std::string> key{entry.own.key(0), values.empty() ? "" : values[0]};
            const auto [first, isNew] = firstWith.emplace(key, index);
            if (!isNew)
                context.report.problem("art", realFolder + "/layers_PK.txt", layerPlace(index, list.layers[index]),
                                       "carries the picture key `" + key.first + "` of layer " +
                                           std::to_string(first->second) + " of its control, which is drawn instead");
        }
    }
}

struct MenuScreen {
    std::string real;  // the folder; empty when it does not exist
    std::unique_ptr<Screen> screen;
};

} // namespace

void CheckMenuScreens(Context& context) {
    // The screens are read the way the front end reads them, without a window.
    ScreenManager manager;
    std::map<std::string, MenuScreen> screens;
    const auto screenOf = [&](const std::string& name) -> MenuScreen& {
        MenuScreen& menu = screens[name];
        if (menu.screen) return menu;
        const std::string folder = std::string(kMenuFolder) + "/" + name;
        menu.screen = std::make_unique<Screen>(manager, context.lookup.absolute(folder));
        const std::optional<std::string> layers =
            context.need(folder + "/layers_PK.txt", {"art", kMenuFolder, ""}, "menu screen");
        if (!layers) return menu;
        menu.real = layers->substr(0, layers->size() - std::string("/layers_PK.txt").size());
        const PsdLayerList& list = *context.layers(menu.real);
        menu.screen->loadFrom(list);
        checkPictureKeys(context, menu.real, *menu.screen, list);
        return menu;
    };

    // The labelled controls are the ones the front end works with; the click-sound list also names a
    // button no screen needs ("new_profile/play"), so it alone proves nothing.
    for (const RUV::MenuLabel& label : RUV::kMenuLabels) {
        const std::string control = label.control;
        const std::size_t slash = control.find('/');
        MenuScreen& menu = screenOf(control.substr(0, slash));
        if (menu.real.empty()) continue;
        const Where where{"art", menu.real + "/layers_PK.txt", ""};
        if (!menu.screen->find(control.substr(slash + 1)))
            context.report.problem("art", where.file, "", "the front end looks up the control `" + control + "`, which the screen lacks");
        context.needText("menu", label.key, where);
    }
}

} // namespace QuenfoldCheck
