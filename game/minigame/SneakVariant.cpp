/*
 * Holds the table of known crossings, each row tied to one sneaking class, and the string helpers
 * that turn a main argument into a variant name.
 */
#include "game/minigame/SneakVariant.h"

namespace RUV::Minigame {
namespace {

const std::string kWideEnding = "_169";

constexpr SneakVariant kVariants[] = {
    {"mg_r1_skr1", SneakClass::Guard, 4, "L1", "skradanie_kard", true, 16},
    {"mg_r2_podwieza", SneakClass::Guard, 6, "L2", "skradanie_policja", false, 16},
    // The beach's last stretch is longer: she waits three steps more before walking on.
    {"mg_r4_plaza", SneakClass::Guard, 5, "L4", "skradanie_lamus", false, 19},
    {"mg_r1_skr1_new", SneakClass::Stones, 4, "L1", "skradanie_kard", true, 16},
    {"mg_r4_kam1", SneakClass::Stones, 4, "L4", "skradanie_kamien", false, 16},
    {"mg_r4_kam2", SneakClass::Stones, 4, "L4", "skradanie_kamien", false, 16},
    {"mg_r4_kam3", SneakClass::Stones, 5, "L4", "skradanie_kamien", false, 16},
};

} // namespace

const SneakVariant* FindSneakVariant(SneakClass owner, const std::string& variant) {
    for (const SneakVariant& v : kVariants) {
        // Matching is exact and case-sensitive, so callers pass the lowercased art name. A name
        // registered under the other class gives no row: "mg_r1_skr1" asked for by Stones returns
        // null.
        if (v.owner == owner && (variant == v.name || variant == v.name + kWideEnding)) return &v;
    }
    return nullptr;
}

std::string ArtComponent(const std::string& mainArgument) {
    // Example: "Data/MG_R4_kam3.psd" gives "MG_R4_kam3". Only the last dot is cut, and a name
    // without a dot is kept whole.
    const std::size_t slash = mainArgument.find_last_of("/\\");
    std::string component = slash == std::string::npos ? mainArgument : mainArgument.substr(slash + 1);
    const std::size_t dot = component.find_last_of('.');
    if (dot != std::string::npos) component.erase(dot);
    return component;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        // Only A to Z change; every other byte passes through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace RUV::Minigame
