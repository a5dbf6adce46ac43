/*
 * Parses colours and keeps named styles in a set that owns each through a unique_ptr, so
 * references returned by add stay valid as others are added; lookups fall back to another set.
 */
#include "text/TextStyle.h"

#include <cstdlib>
#include <string>

uint32_t TextStyle::readColour(std::string_view text) {
    std::string hex(text);
    // E.g. "00ff00" becomes "0xff00ff00", which strtoul reads in base 16 with the prefix.
    if (hex.size() < 8) hex = "0xff" + hex;
    return static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16) & 0xFFFFFFFFu);
}

TextStyle& TextStyleSet::add(TextStyle style) {
    for (auto& s : styles_)
        if (s->name == style.name) {
            *s = std::move(style);
            return *s;
        }
    styles_.push_back(std::make_unique<TextStyle>(std::move(style)));
    return *styles_.back();
}

const TextStyle* TextStyleSet::find(std::string_view name) const {
    for (const auto& s : styles_)
        if (s->name == name) return s.get();
    return fallback_ ? fallback_->find(name) : nullptr;
}

TextStyleSet& TextStyleSet::global() {
    static TextStyleSet styles;
    return styles;
}
