// Building the interface from its art folder, and taking it down again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "game/LanguageTable.h"
#include "game/Loading.h"
#include "game/scene/LayerAnimation.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneLayer.h"
#include "game/scene/ScreenSize.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "ximage/PsdLayerList.h"

namespace RUV {

namespace {

// Builds the interface from a layered art folder and takes it down again. load resets the state
// and walks the layers once. An "xi" layer becomes a shared animation element. A layer with pane
// keys adds its pane bits and widens that pane's extents through notePaneLayer. A "limit" layer
// sets the edges of its first pane. Any other visible layer goes to buildElement, which uses
// ClassifyInterfaceLayer. After the walk each pane's slide distance is read from its extent in its
// final direction. destroy, which load calls first, releases everything, so loading again replaces
// the previous interface.
constexpr const char* kPaneKeys[SceneInterface::kPaneCount] = {"tofind", "inventory", "popup", "dialog", "help"};
// These pane bits are in the same order as kPaneKeys. Each is OR'd into the flags of the pane's
// elements, and after loading it is used to test whether any element belongs to the pane.
constexpr uint32_t kPaneBits[SceneInterface::kPaneCount] = {ObjectFlag::PaneToFind, ObjectFlag::PaneInventory,
                                                            ObjectFlag::PanePopup, ObjectFlag::PaneDialog,
                                                            ObjectFlag::PaneHelp};
// This is the slide direction of each pane, by the index of kPaneKeys. reset applies it, and
// notePaneLayer keeps it when the key's value names no direction.
constexpr int kDefaultDirections[SceneInterface::kPaneCount] = {
    InterfacePane::Up, InterfacePane::Down, InterfacePane::Right, InterfacePane::Fade, InterfacePane::Fade};

// The values a layer's "textarea" key may take and the element each makes; the whole value must
// match, and a layer with any other value makes no element.
struct TextAreaKind {
    const char* value;
    ElementKind kind;
};
// Lookup is a linear scan with whole-string comparison, so "tofind" never catches "tofindalt" or
// "tofind_one", and the order of entries does not matter.
constexpr TextAreaKind kTextAreas[] = {
    {"tofind", ElementKind::ToFindText},     {"tofindalt", ElementKind::ToFindGrid},
    {"tofind_one", ElementKind::ToFindOne},  {"counter", ElementKind::Counter},
    {"hint", ElementKind::HintText},         {"menu", ElementKind::MenuText},
    {"help", ElementKind::HelpText},         {"popup", ElementKind::PopupBox},
    {"dialog", ElementKind::DialogBox},      {"helptext", ElementKind::HelpBox},
    {"chapter", ElementKind::Chapter},       {"inventory_title", ElementKind::InventoryTitle},
    {"inventory_title_hidden", ElementKind::InventoryTitleHidden}, {"tofind_title", ElementKind::ToFindTitle},
};

// Non-numeric text gives 0. For example, "abc" gives 0: a "pages" value then becomes 1 through
// std::max, and an item slot gets number 0.
int asInt(const std::string& text) {
    return std::atoi(text.c_str());
}

} // namespace

SceneInterface::SceneInterface() = default;

// destroy returns early when nothing was loaded, so an interface that was never loaded skips the
// sound manager calls here.
SceneInterface::~SceneInterface() {
    destroy();
}

// Restores per-load state only; elements, items and animations are released by destroy, not here.
// Extents and drawn flags go to zero, so the maxima in notePaneLayer and the check after loading
// start fresh.
void SceneInterface::reset() {
    hint_.clearRequest();
    pressed_ = nullptr;
    oneEntry_ = {};
    toFindPager_ = gridPager_ = {};
    toFind_.clear();
    inventory_.clear();
    helpPage_ = 0;
    helpPages_ = 1;
    helpPrefix_ = "helptext";
    dialog_.clear();
    popupBox_ = dialogBox_ = helpBox_ = {};
    leave_ = false;
    for (int p = 0; p < kPaneCount; ++p) {
        panes_[p] = InterfacePane{};
        panes_[p].direction = kDefaultDirections[p];
        // Only the to-find and inventory panes start Shown; the popup, dialog and help panes start
        // Hidden.
        panes_[p].state = (p == ToFind || p == InventoryPane) ? InterfacePane::Shown : InterfacePane::Hidden;
    }
    for (bool& a : arrows_)
        a = false;
    for (auto& extents : paneExtent_)
        for (int& e : extents)
            e = 0;
    for (bool& drawn : paneDrawn_)
        drawn = false;
}

// Order matters here. destroy releases the previous sound group before name_ changes. name_ comes
// from the prefixed folder before "_169" is appended, so the sound group and the language section
// use the plain name. For example, "ui/hud" gives folder_ "data/ui/hud" and name_ "hud"; with wide
// set, the layers are read from "data/ui/hud_169".
void SceneInterface::load(const std::string& folder, const std::string& portrait, const std::u16string& chapter,
                          bool wide, const std::string& helpSet, ILoading* loading) {
    destroy();
    folder_ = WithDataPrefix(folder);
    chapter_ = chapter;
    portrait_ = portrait;
    helpSet_ = helpSet;
    name_ = PathBaseName(folder_);
    SoundManager::Instance().holdGroup(name_);
    // The language file is open only while this interface's section is loaded from it.
    LanguageTable& table = GlobalLanguageTable();
    table.readFile();
    table.loadSection(name_);
    table.releaseFile();
    if (wide)
        folder_ += "_169";
    // This comes after the folder fields are set; reset does not touch them.
    reset();

    PsdLayerList list;
    list.read(folder_);
    // Pane limits and slide distances are measured from the screen's edges, not the document's.
    const ScreenSize screen = RenderScreenSize();
    const int W = screen.width, H = screen.height;
    const int L = int(list.layers.size());
    // With no layers the walk is skipped, and every pane then gets distance 0 and is reported as
    // having no elements.
    if (L == 0)
        std::printf("Interface folder %s has no layers: the scene runs without panes\n", folder_.c_str());
    if (loading)
        loading->progress(0);

    // A single timestamp for the whole load, passed to the inventory pane's slideOut.
    const int64_t now = Kest3::TimeMillis();
    bool inventorySeen = false;
    // The header does not advance j. Each path below moves it on, or leaves that to
    // LoadLayerAnimation.
    for (int j = 0; j < L;) {
        // Progress is a percentage, reported every fifth layer. For example, j 10 of L 40 reports
        // 25.
        if (loading && j % 5 == 0 && j > 0)
            loading->progress(j * 100 / L);
        const PsdLayer& layer = list.layers[j];
        // Hidden layers are skipped before their names are parsed, so none of their keys have any
        // effect.
        if (layer.visible == 0) {
            ++j;
            continue;
        }
        ParamList params = SceneLayerParams(layer);
        if (params.has("xi")) {
            // Both outcomes of this branch continue without incrementing j. The loop therefore
            // depends on LoadLayerAnimation to move j past the layers it uses.
            XImage* animation = LoadLayerAnimation(animations_, folder_, list, j, name_);
            if (!animation)
                continue;
            // The animation is stored paused; it runs only once something starts it, such as
            // resetAnimation or unpauseAnimation.
            animation->paused = 1;
            auto element = std::make_unique<SceneObject>(int(ElementKind::Animation), params.get("xi"), params,
                                                         layer, ObjectFlag::Visible);
            element->attachSharedAnimation(animation);
            element->load(folder_);
            elements_.push_back(std::move(element));
            continue;
        }
        // j is advanced here, before pane handling, so every continue below moves on to the next
        // layer.
        ++j;

        uint32_t paneBits = 0;
        int firstPane = -1;
        bool dropped = false;
        // A layer may carry several pane keys. Their bits are combined, and firstPane is the
        // earliest in kPaneKeys order; only firstPane receives "limit" edges.
        for (int p = 0; p < kPaneCount; ++p) {
            if (!params.has(kPaneKeys[p]))
                continue;
            // A help layer meant for another help set (a minigame's own help) stays out.
            if (p == Help && params.has("minigame") && params.get("minigame") != helpSet_) {
                dropped = true;
                break;
            }
            paneBits |= kPaneBits[p];
            if (firstPane < 0)
                firstPane = p;
            notePaneLayer(p, layer, params, W, H);
            // slideOut is called only for the first layer with an inventory key, with the load's
            // timestamp.
            if (p == InventoryPane && !inventorySeen) {
                inventorySeen = true;
                panes_[p].slideOut(now);
            }
        }
        if (dropped)
            continue;
        // A limit layer never becomes an element, and one without a pane key is consumed with no
        // effect. Each edge is measured from its own screen edge. For example, with W 1024, H 768
        // and a layer at left 100, top 600, 200 by 100: Left is 300, Down is 168, Right is 924 and
        // Up is 700.
        if (params.has("limit")) {
            if (firstPane >= 0) {
                InterfacePane& pane = panes_[firstPane];
                pane.limit[InterfacePane::Left] = layer.left + layer.width;
                pane.limit[InterfacePane::Down] = H - layer.top;
                pane.limit[InterfacePane::Right] = W - layer.left;
                pane.limit[InterfacePane::Up] = layer.top + layer.height;
            }
            continue;
        }
        buildElement(layer, params, paneBits);
    }
    for (int p = 0; p < kPaneCount; ++p) {
        // The extent is picked only now because a later layer may still have changed the
        // direction. paneExtent_ is indexed by direction.
        panes_[p].distance = paneExtent_[p][panes_[p].direction];
        // A pane counts as drawn if any element carries its bit. Adopted items in items_ are not
        // checked.
        for (const auto& e : elements_)
            paneDrawn_[p] = paneDrawn_[p] || e->has(kPaneBits[p]);
        if (!paneDrawn_[p])
            std::printf("Interface %s has no %s pane: it stays closed\n", folder_.c_str(), kPaneKeys[p]);
    }
    lastFrameMs_ = Kest3::TimeMillis();
}

// The direction comes from the value of the pane's key, for example "tofind=down", and falls back
// to the direction the pane already has. Each layer of the pane overwrites locked, so the last
// layer decides it.
void SceneInterface::notePaneLayer(int p, const PsdLayer& layer, const ParamList& params, int W, int H) {
    InterfacePane& pane = panes_[p];
    pane.direction = InterfacePane::directionFromWord(params.get(kPaneKeys[p]).c_str(), pane.direction);
    pane.locked = params.has("locked");
    // The distance is the largest extent over the pane's layers in its direction; a later layer may
    // still name the direction, so every direction's extent is kept until the list is done.
    const int extents[6] = {0, layer.left + layer.width, H - layer.top, W - layer.left, layer.top + layer.height,
                            InterfacePane::kFadeDistance};
    for (int d = 1; d <= 5; ++d)
        if (extents[d] > paneExtent_[p][d])
            paneExtent_[p][d] = extents[d];
}

// The first matching key wins, so a layer with both "static" and "button" becomes a Static.
// "pressed" or "hover" selects the pressed picture of a confirm, scroll or button. A HintBar needs
// both "bar" and "hint".
InterfaceLayer ClassifyInterfaceLayer(const ParamList& params) {
    using What = InterfaceLayer::What;
    const bool pressedPicture = params.has("pressed") || params.has("hover");
    const auto element = [](ElementKind kind, std::string name) { return InterfaceLayer{What::Element, kind, std::move(name)}; };
    if (params.has("static"))
        return element(ElementKind::Static, params.get("static"));
    if (params.has("portait"))
        return element(ElementKind::Portrait, params.get("portait"));
    if (params.has("person"))
        return element(ElementKind::Person, params.get("person"));
    // A layer with "pages" or "lang" only sets help values; because this check comes before the
    // buttons, such a layer never becomes an element.
    if (params.has("pages") || params.has("lang"))
        return InterfaceLayer{What::HelpSettings, ElementKind::Static, {}};
    if (params.has("confirm"))
        return element(pressedPicture ? ElementKind::ConfirmPressed : ElementKind::Confirm, params.get("confirm"));
    if (params.has("scroll"))
        return element(pressedPicture ? ElementKind::ScrollPressed : ElementKind::Scroll, params.get("scroll"));
    if (params.has("bar") && params.has("hint"))
        return element(ElementKind::HintBar, params.get("bar"));
    if (params.has("button"))
        return element(pressedPicture ? ElementKind::ButtonPressed : ElementKind::Button, params.get("button"));
    if (params.has("textarea")) {
        const std::string value = params.get("textarea");
        for (const TextAreaKind& t : kTextAreas)
            if (value == t.value)
                return element(t.kind, value);
        return InterfaceLayer{};
    }
    if (params.has("itemarea"))
        return element(ElementKind::ItemSlot, params.get("itemarea"));
    if (params.has("arrow"))
        return element(ElementKind::Arrow, params.get("arrow"));
    return InterfaceLayer{};
}

// Chooses the element's starting flags by kind and adds the pane bits from load. A HelpSettings
// layer only updates the help page count and text prefix.
void SceneInterface::buildElement(const PsdLayer& layer, const ParamList& params, uint32_t paneBits) {
    using namespace ObjectFlag;
    const InterfaceLayer what = ClassifyInterfaceLayer(params);
    if (what.what == InterfaceLayer::HelpSettings) {
        if (params.has("pages"))
            helpPages_ = std::max(1, asInt(params.get("pages")));
        if (params.has("lang"))
            helpPrefix_ = params.get("lang");
        return;
    }
    if (what.what != InterfaceLayer::Element)
        return;
    uint32_t flags = 0;
    switch (what.kind) {
    case ElementKind::Static:
        // A help-pane picture with "page" starts without Visible; every other static picture
        // starts visible.
        flags = (paneBits & PaneHelp) && params.has("page") ? OwnImage : (Visible | OwnImage);
        break;
    case ElementKind::Portrait: {
        // With no portrait name given, the layer marked "default" shows. Otherwise only the
        // portrait whose name equals portrait_ shows. For example, portrait_ "p2" shows the
        // "portait=p2" layer and hides the rest.
        const bool shown = portrait_.empty() ? params.has("default") : what.name == portrait_;
        flags = OwnImage | (shown ? uint32_t(Visible) : 0u);
        break;
    }
    case ElementKind::Confirm:
    case ElementKind::Button:
        flags = Visible | Active | OwnImage;
        break;
    case ElementKind::Scroll:
        flags = Active | OwnImage;
        break;
    case ElementKind::HintBar:
        flags = Visible | OwnImage;
        HintMeter::startIfUnset(Kest3::TimeMillis());
        break;
    case ElementKind::ItemSlot:
        flags = Active;
        // The slot number comes from the layer's value through atoi, and the slot rectangle from
        // the layer's bounds.
        inventory_.addSlot(Inventory::Slot{asInt(what.name), layer.left, layer.top, layer.width, layer.height});
        break;
    case ElementKind::Person:
    case ElementKind::Arrow:
    case ElementKind::ConfirmPressed:
    case ElementKind::ScrollPressed:
    case ElementKind::ButtonPressed:
        flags = OwnImage;
        break;
    default:  // the text areas draw text, not a picture
        flags = Active;
        break;
    }
    // The pane bits share the flags word with the object flags (0x100 and up), so combining them
    // here cannot clash.
    auto element = std::make_unique<SceneObject>(int(what.kind), what.name, params, layer, flags | paneBits);
    element->load(folder_);
    elements_.push_back(std::move(element));
}

// A null item is ignored. The item is hidden and placed in the inventory pane; addItem later finds
// it by name and shows it.
void SceneInterface::adoptItem(std::unique_ptr<SceneObject> item) {
    if (!item)
        return;
    item->kind = int(ElementKind::Item);
    item->set(ObjectFlag::Visible, false);
    item->set(ObjectFlag::PaneInventory, true);
    items_.push_back(std::move(item));
}

// The early return makes a second call, or the destructor after an explicit destroy, do nothing.
// Clearing folder_ last is what arms that check. name_ is kept.
void SceneInterface::destroy() {
    if (folder_.empty() && elements_.empty() && items_.empty())
        return;
    animations_.clear();
    elements_.clear();
    items_.clear();
    toFind_.clear();
    dialog_.clear();
    inventory_.clear();
    // This clears pressed_ along with the elements.
    pressed_ = nullptr;
    SoundManager::Instance().stopAllWithFade();
    SoundManager::Instance().unregisterGroup(name_);
    std::printf("[DESTROY] destroying group: %s\n", folder_.c_str());
    folder_.clear();
}

} // namespace RUV
