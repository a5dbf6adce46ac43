#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BitmapFont;

// A named text style as a screen declares it: font, colour and spacing.
struct TextStyle {
    static constexpr uint32_t kDefaultColour = 0xFFFFFFFF;

    std::string name{};       // value of key `style`
    std::string fontPath{};   // folder of the declaring screen + value of `font`
    std::string dataPath{};   // folder of the declaring screen + value of `data`
    uint32_t colour = kDefaultColour;
    float space_x = 0;        // extra pixels after every glyph
    float space_y = 0;        // extra pixels between lines
    float size = 0;           // stored for the font's user; nothing here draws with them
    float size_x = 0;
    std::shared_ptr<BitmapFont> font{};  // shared through the GUI's font cache

    // Hexadecimal ARGB; fewer than 8 characters get "0xff" in front, so RRGGBB is opaque.
    static uint32_t readColour(std::string_view text);
};

// The styles of one screen, with a fallback set (the global styles) searched after its own.
class TextStyleSet {
public:
    explicit TextStyleSet(const TextStyleSet* fallback = nullptr) : fallback_(fallback) {}

    // A style of the same name replaces the earlier one.
    TextStyle& add(TextStyle style);
    const TextStyle* find(std::string_view name) const;
    void clear() { styles_.clear(); }
    std::size_t size() const { return styles_.size(); }
    TextStyle& at(std::size_t index) { return *styles_[index]; }

    // The process-wide global styles.
    static TextStyleSet& global();

private:
    std::vector<std::unique_ptr<TextStyle>> styles_;
    const TextStyleSet* fallback_;
};
