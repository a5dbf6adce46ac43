#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/IScreenKeyboard.h"
#include "gui/KeyboardCharacters.h"
#include "gui/KeyboardLayout.h"

class BitmapFont;
namespace Kest3 { class Sound; }

// The on-screen keyboard: three rows of letter keys, space, enter, backspace, shift, two symbol-page
// keys and a language key, with per-language layouts and long-press accent hints. It types by feeding
// characters into the engine's typed-character queue, which a focused text box reads, and keeps its
// own copy of the text.
class Virtual_Keyboard : public IScreenKeyboard {
public:
    // Language flags, enabled in this order.
    enum Language : uint32_t {
        English = 0x2, Spanish = 0x20, German = 0x8, French = 0x4, Italian = 0x10, Polish = 0x100 };
    static constexpr uint32_t kAllLanguages = English | Spanish | German | French | Italian | Polish;
    static constexpr int kNoLimit = -100;
    static constexpr int kHoldUpdates = 50;   // updates a key is held before hints or repeat start
    static constexpr int kSlideStep = 4;      // pixels per update while the panel opens or closes

    enum class Panel { Closed, Opening, Open, Closing };
    enum Page { Letters = 0, Symbols = 1, Symbols2 = 2 };

    Virtual_Keyboard();
    ~Virtual_Keyboard() override;

    // `folder` gets a trailing "/" when it has none. Orientation 0 picks the layout by the screen's
    // shape, 1 the vertical and 2 the horizontal one. `font` none: the folder's font.png/font.data.
    // False when no language is enabled or the characters or the layout cannot be read.
    bool init(uint32_t languages, std::string folder, int orientation, std::shared_ptr<BitmapFont> font = nullptr);

    void update(float x, float y, int button) override;
    bool isOver(float x, float y) const override;
    void draw() override;
    bool isClosed() const override { return panel_ == Panel::Closed; }
    void reset() override;
    void open(int mode) override;
    void close() override;
    void setLimit(int limit) override { limit_ = limit; }
    int limit() const override { return limit_; }
    void setText(std::u16string_view text) override { text_ = text; }
    const std::u16string& text() const override { return text_; }
    bool finished() const override { return finished_; }

    // Drops pictures, sound and font.
    void release();

    // State for tests and the screen manager.
    Panel panel() const { return panel_; }
    Page page() const { return page_; }
    bool caps() const { return caps_; }
    int languageSection() const;
    bool hintOpen() const { return hintOpen_; }
    // The key under a point ("spacebar", "enter", ... or the character of a letter key), for tests
    // that press keys by what they show.
    struct KeyPlace {
        float x = 0, y = 0;
        bool found = false;
    };
    KeyPlace centreOfLetter(char16_t shown) const;
    KeyPlace centreOfFunctionKey(KeyboardLayout::FunctionKey key) const;
    KeyPlace centreOfHint(int index) const;

    // Open mode: the text shown is replaced by the first letter typed.
    static constexpr int kReplaceText = 1;

private:
    struct Key {
        int kind = 0;        // 0..6 the function keys (KeyboardLayout::FunctionKey), 7 letters
        int letter = -1;     // 0..25 for letters
        int x = 0, y = 0;    // top-left of the up picture on the screen, panel open
        const KeyArt* art = nullptr;
        bool pressed = false;
    };
    static constexpr int kLetterKind = 7;

    void placeKeys();
    std::u16string labelOf(const Key& key) const;
    char16_t characterOf(const Key& key) const;
    int keyAt(float x, float y) const;
    int hintAt(float x, float y) const;
    void press(Key& key);
    void holdKey(Key& key);
    void releaseKey(float x, float y);
    void typeCharacter(char16_t c);
    void removeLast();
    void queueCharacter(uint32_t c) const;
    void slide();
    void drawKey(const Key& key) const;
    void drawHints() const;
    void drawLabel(const std::u16string& text, const KeyboardBox& box, int x, int y) const;
    int slideOffset() const { return slide_; }

    KeyboardCharacters characters_;
    KeyboardLayout layout_;
    std::vector<int> languages_;   // sections of the enabled languages
    std::size_t language_ = 0;
    std::vector<Key> keys_;
    std::shared_ptr<BitmapFont> font_;
    std::unique_ptr<Kest3::Sound> tap_;
    int shiftX_ = 0, shiftY_ = 0;  // document to screen
    int panelTop_ = 0;             // screen y of the panel's top edge, open
    int panelHeight_ = 0;

    Panel panel_ = Panel::Closed;
    int slide_ = 0;                // pixels the panel is pushed down
    Page page_ = Letters;
    bool caps_ = false;
    std::u16string text_;
    int limit_ = kNoLimit;
    bool replaceText_ = false;
    bool finished_ = false;
    int previousButton_ = 0;
    int pressedKey_ = -1;
    int holdCount_ = 0;
    bool hintOpen_ = false;
    int hintKey_ = -1;             // the letter key whose hints are shown
    int hoveredHint_ = -1;
    bool ready_ = false;
    bool acquired_ = false;
};
