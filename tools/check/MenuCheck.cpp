#include <dirent.h>
#include <map>
#include <memory>

#include "app/MenuLabels.h"
#include "check/Checks.h"
#include "check/Context.h"
#include "check/Media.h"
#include "gui/GroupPath.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "gui/TextKeys.h"
#include "text/TextBlock.h"
#include "text/TextStyle.h"
#include "ximage/PsdLayerList.h"

namespace QuenfoldCheck {
namespace {

constexpr const char* kMenuFolder = "Data/menu";

std::string layerPlace(std::size_t index, const PsdLayer& layer) {
    return "layer " + std::to_string(index) + " `" + layer.name + "`";
}

// A screen layer's keys as the screen reads its settings: the group path, then the layer's name.
ParamList screenParams(const PsdLayer& layer) {
    ParamList params;
    for (const std::string& group : splitGroupPath(layer.groupPath)) params.parse(group);
    params.parse(layer.name);
    return params;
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

// The text styles a screen folder declares, each with its font read (the glyph table is all layout
// needs, so no window is wanted).
void addStyles(Context& context, const std::string& realFolder, const PsdLayerList& list, TextStyleSet& into) {
    for (std::size_t i = 0; i < list.layers.size(); ++i) {
        const ParamList params = screenParams(list.layers[i]);
        if (params.size() == 0 || params.key(0) != "style") continue;
        TextStyle style = readTextStyle(params, realFolder);
        if (!style.fontPath.empty() || !style.dataPath.empty())
            style.font = CheckFontFiles(context, style.fontPath, style.dataPath,
                                        {"media", realFolder + "/layers_PK.txt", layerPlace(i, list.layers[i])});
        into.add(std::move(style));
    }
}

struct MenuScreen {
    std::string real;
    const PsdLayerList* list = nullptr;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<TextStyleSet> styles;
};

// The label text the front end sets, measured in the label's style with the game's layout code.
void checkLabelWidth(Context& context, const MenuScreen& menu, const Super_Control& control,
                     const ControlGroup& group, const std::string& key) {
    const std::u16string* text = context.language.find("menu", key);
    TextBlock block;
    if (!text || !readLabelKeys(group.layers, group.params, control, *menu.styles, block)) return;
    block.setText(*text);
    const int width = block.textWidth();
    if (width <= block.width()) return;
    const ControlLayer* label = findControlLayer(group.layers, "label");
    std::size_t index = 0;
    while (index < menu.list->layers.size() && (menu.list->layers[index].name != label->layer.name ||
                                                menu.list->layers[index].groupPath != label->layer.groupPath))
        ++index;
    context.report.problem("layout", menu.real + "/layers_PK.txt",
                           index < menu.list->layers.size() ? layerPlace(index, menu.list->layers[index]) : "",
                           "its text `" + key + "` is " + std::to_string(width) + " pixels wide in style `" +
                               block.styleName() + "`; the label gives it " + std::to_string(block.width()));
}

} // namespace

void CheckMenuScreens(Context& context) {
    const CaseLookup::Result menuFolder = context.lookup.find(kMenuFolder);
    // Every screen folder: their styles (and the options file's global ones) and their picture keys.
    std::map<std::string, MenuScreen> screens;  // by screen name
    std::vector<std::string> optionFolders;
    ScreenManager manager;  // the screens are read as the front end reads them, without a window
    if (menuFolder.found)
        if (DIR* dir = ::opendir(context.lookup.absolute(menuFolder.real).c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                const std::string real = menuFolder.real + "/" + name;
                if (name == "." || name == ".." || !context.lookup.find(real + "/layers_PK.txt").found) continue;
                MenuScreen& menu = screens[name];
                menu.real = real;
                menu.list = context.layers(real);
                for (const PsdLayer& layer : menu.list->layers) {
                    const ParamList params = screenParams(layer);
                    if (params.size() > 0 && params.key(0) == "screen" && params.has("options_file"))
                        optionFolders.push_back(menuFolder.real + "/" + params.get("options_file"));
                }
            }
            ::closedir(dir);
        }
    TextStyleSet global;
    for (const std::string& folder : optionFolders)
        if (context.firstVisit("options file:" + folder))
            if (const std::optional<std::string> real = context.ifPresent(folder + "/layers_PK.txt", {"art", folder, ""}))
                addStyles(context, real->substr(0, real->rfind('/')), *context.layers(real->substr(0, real->rfind('/'))),
                          global);
    for (auto& [name, menu] : screens) {
        menu.styles = std::make_unique<TextStyleSet>(&global);
        addStyles(context, menu.real, *menu.list, *menu.styles);
        menu.screen = std::make_unique<Screen>(manager, context.lookup.absolute(menu.real));
        menu.screen->loadFrom(*menu.list);
        checkPictureKeys(context, menu.real, *menu.screen, *menu.list);
    }

    // The labelled controls are the ones the front end works with; the click-sound list also names a
    // button no screen needs ("new_profile/play"), so it alone proves nothing.
    for (const RUV::MenuLabel& label : RUV::kMenuLabels) {
        const std::string control = label.control;
        const std::size_t slash = control.find('/');
        const std::string screenName = control.substr(0, slash), controlName = control.substr(slash + 1);
        auto menu = screens.find(screenName);
        if (menu == screens.end()) {
            context.need(std::string(kMenuFolder) + "/" + screenName + "/layers_PK.txt", {"art", kMenuFolder, ""},
                         "menu screen");
            screens[screenName];  // reported once
            continue;
        }
        if (!menu->second.screen) continue;
        const Where where{"art", menu->second.real + "/layers_PK.txt", ""};
        context.needText("menu", label.key, where);
        const Super_Control* found = menu->second.screen->find(controlName);
        if (!found) {
            context.report.problem("art", where.file, "", "the front end looks up the control `" + control + "`, which the screen lacks");
            continue;
        }
        for (const ControlGroup& group : menu->second.screen->controlGroups(*menu->second.list))
            if (group.tabSet.empty() && group.params.get("name") == controlName)
                checkLabelWidth(context, menu->second, *found, group, label.key);
    }
}

} // namespace QuenfoldCheck
