/*
 * An on-screen keyboard that slides up from the bottom of the screen, turns key presses into
 * character events on the engine's device queue, and keeps its own copy of the typed text. init
 * reads the enabled languages, the characters file, the layout for the orientation, a font and a
 * tap sound, then places the keys and measures the panel. update must run each frame with the
 * pointer, because it advances the slide and tracks each key's press, hold and release. Holding a
 * letter that has variants opens a hint row, and releasing on a variant replaces the typed letter.
 */
#include "gui/Virtual_Keyboard.h"

#include <algorithm>

#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Render.h"
#include "text/BitmapFont.h"

namespace {

constexpr uint32_t kCharEnter = 13;
constexpr uint32_t kCharBackspace = 8;
constexpr uint32_t kLabelColour = 0xFF1C2430;

struct LanguageFlag {
    uint32_t flag;
    int section;
};
// The order languages are enabled in, and so the order the globe key walks through them.
constexpr LanguageFlag kLanguageOrder[] = {
    {Virtual_Keyboard::English, KeyboardCharacters::English}, {Virtual_Keyboard::Spanish, KeyboardCharacters::Spanish},
    {Virtual_Keyboard::German, KeyboardCharacters::German},   {Virtual_Keyboard::French, KeyboardCharacters::French},
    {Virtual_Keyboard::Italian, KeyboardCharacters::Italian}, {Virtual_Keyboard::Polish, KeyboardCharacters::Polish},
};
// These are the letter keys per row, 26 in all, numbered in reading order; characterOf maps each
// number onto the characters file's rows.
constexpr int kRowKeys[3] = {10, 9, 7};

// Falls back to 1024 by 768 when there is no renderer or the renderer reports a non-positive size.
void logicalSize(int& width, int& height) {
    width = 1024;
    height = 768;
    if (Kest3::IRender* render = Kest3::GetRender()) {
        float w = 0, h = 0, unused = 0;
        render->GetLogicalSize(w, h, unused);
        if (w > 0 && h > 0) {
            width = int(w);
            height = int(h);
        }
    }
}

} // namespace

Virtual_Keyboard::Virtual_Keyboard() = default;
Virtual_Keyboard::~Virtual_Keyboard() { release(); }

bool Virtual_Keyboard::init(uint32_t languages, std::string folder, int orientation, std::shared_ptr<BitmapFont> font) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    languages_.clear();
    // Walking the fixed table instead of the mask keeps the globe key's order the same for any
    // flags, and unknown bits are ignored.
    for (const LanguageFlag& language : kLanguageOrder)
        if (languages & language.flag) languages_.push_back(language.section);
    if (languages_.empty()) {
        Kest3::Log("<Irsena mowi> Nie wybrano zadnego jezyka!");
        return false;
    }
    if (!loadKeyboardCharacters(folder + "characters.txt", characters_)) return false;

    int screenWidth = 0, screenHeight = 0;
    logicalSize(screenWidth, screenHeight);
    // Orientation 1 forces the vertical layout, and 0 picks it for a screen at least as tall as it
    // is wide; any other value takes the horizontal layout.
    const bool vertical = orientation == 1 || (orientation == 0 && screenHeight >= screenWidth);
    if (!layout_.read(folder + (vertical ? "keyboard_vertical" : "keyboard_horizontal"))) return false;

    font_ = std::move(font);
    // When no font is passed, one is loaded from the folder. A failed load is only logged and init
    // continues.
    if (!font_) {
        font_ = std::make_shared<BitmapFont>();
        if (!font_->load(folder + "font.png", folder + "font.data"))
            std::printf("Keyboard: no font in %s; keys show no labels\n", folder.c_str());
    }
    tap_ = std::make_unique<Kest3::Sound>();
    if (!tap_->LoadSample(folder + "tap.wav")) tap_.reset();

    // The layout is drawn for the bottom of its document: it stays at the bottom and in the middle.
    shiftX_ = (screenWidth - layout_.documentWidth) / 2;
    // Function keys, the background and the text field are shifted by these values, while
    // placeKeys centres the letter rows on the screen instead.
    shiftY_ = screenHeight - layout_.documentHeight;
    placeKeys();
    // The panel's top is the highest of the background, every key and the text field, starting
    // from the screen's bottom. For example, keys at 520 and a background at 540 on a 768 screen
    // give a top of 520 and a height of 248.
    panelTop_ = screenHeight;
    if (layout_.background.found) panelTop_ = layout_.background.y + shiftY_;
    for (const Key& key : keys_) panelTop_ = std::min(panelTop_, key.y);
    if (layout_.hasTextField) panelTop_ = std::min(panelTop_, layout_.textField.y + shiftY_);
    panelHeight_ = std::max(screenHeight - panelTop_, 0);

    for (ControlPicture* picture : layout_.pictures()) picture->acquire();
    ready_ = true;
    // reset needs panelHeight_ so the closed panel starts fully slid down.
    reset();
    return true;
}

void Virtual_Keyboard::placeKeys() {
    int screenWidth = 0, screenHeight = 0;
    logicalSize(screenWidth, screenHeight);
    keys_.clear();
    const int width = layout_.letter.normal.width, gap = layout_.letterGap;
    int letter = 0;
    for (int row = 0; row < 3; ++row) {
        const int count = kRowKeys[row];
        // Each row is centred: 10 keys 80 wide with gap 4 span 836, so on a 1024 screen rowX = 512
        // - 418 = 94, and the keys sit at 94, 178, 262 and onward.
        const int rowX = screenWidth / 2 - (width * count + gap * (count - 1)) / 2;
        for (int i = 0; i < count; ++i, ++letter) {
            Key key;
            key.kind = kLetterKind;
            key.letter = letter;
            key.x = rowX + i * (width + gap);
            key.y = layout_.rowTop[std::size_t(row)] + shiftY_;
            key.art = &layout_.letter;
            keys_.push_back(key);
        }
    }
    for (int kind = 0; kind < KeyboardLayout::FunctionKeyCount; ++kind) {
        const KeyArt& art = layout_.functionKeys[std::size_t(kind)];
        // Key kinds without art in the layout are left out, so keyAt and draw never meet them.
        if (!art.found) continue;
        // One language needs no language key.
        if (kind == KeyboardLayout::Globe && languages_.size() < 2) continue;
        Key key;
        key.kind = kind;
        key.x = art.normal.x + shiftX_;
        key.y = art.normal.y + shiftY_;
        key.art = &art;
        keys_.push_back(key);
    }
}

void Virtual_Keyboard::release() {
    for (ControlPicture* picture : layout_.pictures()) picture->release();
    tap_.reset();
    font_.reset();
    ready_ = false;
}

int Virtual_Keyboard::languageSection() const {
    return languages_.empty() ? KeyboardCharacters::English : languages_[language_ % languages_.size()];
}

// ---- open, close, slide --------------------------------------------------------------------------

void Virtual_Keyboard::reset() {
    panel_ = Panel::Closed;
    // slide_ is how far the panel is pushed down: panelHeight_ puts it just below the screen, and
    // 0 shows it whole.
    slide_ = panelHeight_;
    page_ = Letters;
    caps_ = false;
    text_.clear();
    finished_ = false;
    replaceText_ = false;
    pressedKey_ = -1;
    holdCount_ = 0;
    hintOpen_ = false;
    for (Key& key : keys_) key.pressed = false;
}

void Virtual_Keyboard::open(int mode) {
    finished_ = false;
    replaceText_ = mode == kReplaceText;
    // Opening while Closing reverses the slide from its current position instead of restarting it.
    if (panel_ == Panel::Closed || panel_ == Panel::Closing) panel_ = Panel::Opening;
}

void Virtual_Keyboard::close() {
    if (panel_ == Panel::Open || panel_ == Panel::Opening) panel_ = Panel::Closing;
}

// Each call moves the panel kSlideStep pixels and clamps at the ends, switching to Open or Closed
// when it reaches one.
void Virtual_Keyboard::slide() {
    if (panel_ == Panel::Opening) {
        slide_ -= kSlideStep;
        if (slide_ <= 0) {
            slide_ = 0;
            panel_ = Panel::Open;
        }
    } else if (panel_ == Panel::Closing) {
        slide_ += kSlideStep;
        if (slide_ >= panelHeight_) {
            slide_ = panelHeight_;
            panel_ = Panel::Closed;
        }
    }
}

bool Virtual_Keyboard::isOver(float, float y) const {
    // The panel spans the whole width from its slid top to the screen's bottom, so x is not
    // needed. A closed or uninitialised keyboard covers nothing.
    return ready_ && panel_ != Panel::Closed && y >= float(panelTop_ + slide_);
}

// ---- keys ----------------------------------------------------------------------------------------

char16_t Virtual_Keyboard::characterOf(const Key& key) const {
    // Letters come from the current language's section, while the two symbol pages use fixed
    // special sections for every language.
    const int section = page_ == Letters ? languageSection() : page_ == Symbols ? KeyboardCharacters::Special
                                                                                 : KeyboardCharacters::Special2;
    int index = key.letter;
    // The key's index runs across the section's rows: with rows of 10, 9 and 7 characters, letter
    // 12 is the third character of the second row. An index past every row reads as a space.
    for (const std::u16string& row : characters_.sections[std::size_t(section)].rows) {
        if (index < int(row.size())) return row[std::size_t(index)];
        index -= int(row.size());
    }
    return u' ';
}

std::u16string Virtual_Keyboard::labelOf(const Key& key) const {
    const auto& labels = characters_.sections[std::size_t(languageSection())].labels;
    switch (key.kind) {
    case kLetterKind: {
        const char16_t c = characterOf(key);
        return std::u16string(1, caps_ ? keyboardUpper(c) : keyboardLower(c));
    }
    case KeyboardLayout::SpaceBar: return labels[0];
    case KeyboardLayout::Enter: return labels[1];
    case KeyboardLayout::Globe: return labels[2];
    // Alt and Shift2 are labelled with the page they switch to, not the page being shown.
    case KeyboardLayout::Alt: return page_ == Letters ? u"123" : u"ABC";
    case KeyboardLayout::Shift2: return page_ == Symbols ? u"#+=" : u"123";
    default: return {};
    }
}

// Shift belongs to the letters page and the second symbol-page key to the symbol pages: artists draw
// them on the same place.
static bool keyShownOn(int kind, Virtual_Keyboard::Page page) {
    if (kind == KeyboardLayout::Shift) return page == Virtual_Keyboard::Letters;
    if (kind == KeyboardLayout::Shift2) return page != Virtual_Keyboard::Letters;
    return true;
}

int Virtual_Keyboard::keyAt(float x, float y) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const Key& key = keys_[i];
        if (!keyShownOn(key.kind, page_)) continue;
        // Hit boxes use the normal picture's size at the slid position, and the first shown key
        // containing the point wins.
        const KeyboardBox box{key.x, key.y + slide_, key.art->normal.width, key.art->normal.height};
        if (box.contains(x, y)) return int(i);
    }
    return -1;
}

// The character travels in the event's x field, stamped with the current time.
void Virtual_Keyboard::queueCharacter(uint32_t c) const {
    Kest3::DeviceEvent event;
    event.kind = Kest3::DeviceCharacter;
    event.time = Kest3::TimeMicros();
    event.x = int32_t(c);
    Kest3::QueueDeviceEvent(event);
}

void Virtual_Keyboard::typeCharacter(char16_t c) {
    c = caps_ ? keyboardUpper(c) : keyboardLower(c);
    // The local copy grows only while the panel is fully open and shorter than limit_, where a
    // negative limit means no limit; the event is queued either way.
    if (panel_ == Panel::Open && (limit_ < 0 || int(text_.size()) < limit_)) text_.push_back(c);
    queueCharacter(c);
}

void Virtual_Keyboard::removeLast() {
    if (!text_.empty()) text_.pop_back();
    queueCharacter(kCharBackspace);
}

void Virtual_Keyboard::press(Key& key) {
    key.pressed = true;
    // Backspace on empty text plays no tap.
    if (tap_ && !(key.kind == KeyboardLayout::Backspace && text_.empty())) tap_->PlayEffect(1.0f, false, 1.0f, 0);
    switch (key.kind) {
    case KeyboardLayout::SpaceBar: typeCharacter(u' '); break;
    case KeyboardLayout::Enter:
        // Enter queues a carriage return, marks the input finished and starts closing the panel.
        queueCharacter(kCharEnter);
        finished_ = true;
        close();
        break;
    case KeyboardLayout::Alt:
        page_ = page_ == Letters ? Symbols : Letters;
        caps_ = false;
        break;
    case KeyboardLayout::Shift2:
        // Shift2 toggles between the two symbol pages and does nothing on the letters page, where
        // it is hidden.
        if (page_ != Letters) page_ = page_ == Symbols ? Symbols2 : Symbols;
        break;
    case KeyboardLayout::Shift: caps_ = !caps_; break;
    case KeyboardLayout::Globe:
        language_ = (language_ + 1) % std::max<std::size_t>(languages_.size(), 1);
        caps_ = false;
        break;
    case KeyboardLayout::Backspace: removeLast(); break;
    case kLetterKind:
        // Replace mode clears the earlier text on the first letter typed only; space and backspace
        // do not trigger it.
        if (replaceText_) {
            // The text box reads the same queue: it is emptied with the keyboard's copy.
            while (!text_.empty()) removeLast();
            replaceText_ = false;
        }
        typeCharacter(characterOf(key));
        break;
    default: break;
    }
}

// ---- hints ---------------------------------------------------------------------------------------

namespace {

struct HintRow {
    int x = 0, y = 0, width = 0, height = 0, count = 0;
};

} // namespace

// Variants sit in a row of letter-sized cells centred over the key and clamped onto the screen. A
// key at 980, 80 wide, with 3 cells of 80 would start at 900, so it is clamped to 1024 - 240 =
// 784.
static HintRow hintRowFor(const KeyboardLayout& layout, int keyX, int keyY, int keyWidth, int count) {
    const KeyArt& art = layout.hintLetter.found ? layout.hintLetter : layout.letter;
    HintRow row;
    row.width = std::max(art.normal.width, 1);
    row.height = art.normal.height;
    row.count = count;
    int screenWidth = 0, screenHeight = 0;
    logicalSize(screenWidth, screenHeight);
    row.x = std::clamp(keyX + keyWidth / 2 - row.width * count / 2, 0, std::max(screenWidth - row.width * count, 0));
    row.y = keyY - row.height;
    return row;
}

// Recomputes the row exactly as drawHints does, so hits match what is drawn, and returns the index
// of the cell under the point.
int Virtual_Keyboard::hintAt(float x, float y) const {
    if (!hintOpen_ || hintKey_ < 0) return -1;
    const Key& key = keys_[std::size_t(hintKey_)];
    const KeyboardHint* hint = characters_.hintFor(keyboardLower(characterOf(key)));
    if (!hint) return -1;
    const HintRow row = hintRowFor(layout_, key.x, key.y + slide_, key.art->normal.width, int(hint->variants.size()));
    for (int i = 0; i < row.count; ++i)
        if (KeyboardBox{row.x + i * row.width, row.y, row.width, row.height}.contains(x, y)) return i;
    return -1;
}

// Holding acts only after kHoldUpdates updates: from then on backspace deletes one character per
// update, and a letter with variants opens its hint row once.
void Virtual_Keyboard::holdKey(Key& key) {
    ++holdCount_;
    if (holdCount_ <= kHoldUpdates) return;
    if (key.kind == KeyboardLayout::Backspace) {
        removeLast();
    } else if (key.kind == kLetterKind && !hintOpen_ && characters_.hintFor(keyboardLower(characterOf(key)))) {
        hintOpen_ = true;
        hintKey_ = pressedKey_;
    }
}

void Virtual_Keyboard::releaseKey(float x, float y) {
    const int chosen = hintAt(x, y);
    if (chosen >= 0) {
        const KeyboardHint* hint = characters_.hintFor(keyboardLower(characterOf(keys_[std::size_t(hintKey_)])));
        // The variant takes the place of the letter the press typed.
        removeLast();
        typeCharacter(hint->variants[std::size_t(chosen)]);
    }
    for (Key& key : keys_) key.pressed = false;
    pressedKey_ = -1;
    hintKey_ = -1;
    hintOpen_ = false;
    hoveredHint_ = -1;
    holdCount_ = 0;
}

// ---- update and draw -----------------------------------------------------------------------------

void Virtual_Keyboard::update(float x, float y, int button) {
    // Only bit 0 of the mask counts. The previous mask is stored before the ready check, so a
    // button held down across init is not seen as a new press.
    const bool down = button & 1, wasDown = previousButton_ & 1;
    previousButton_ = button;
    if (!ready_) return;
    slide();
    // While sliding or closed, no key input is taken, and a press still held is released at (-1,
    // -1).
    if (panel_ != Panel::Open) {
        if (pressedKey_ >= 0) releaseKey(-1, -1);
        return;
    }
    if (down && !wasDown) {
        pressedKey_ = keyAt(x, y);
        holdCount_ = 0;
        if (pressedKey_ >= 0) press(keys_[std::size_t(pressedKey_)]);
    } else if (down && pressedKey_ >= 0) {
        hoveredHint_ = hintAt(x, y);
        if (hintOpen_ || keyAt(x, y) == pressedKey_) holdKey(keys_[std::size_t(pressedKey_)]);
    } else if (!down && wasDown) {
        releaseKey(x, y);
    }
}

void Virtual_Keyboard::drawLabel(const std::u16string& text, const KeyboardBox& box, int x, int y) const {
    if (!font_ || text.empty()) return;
    const int width = font_->measure(text, 0);
    // Centres the label inside the art's label box, which is given relative to the key's position.
    const int left = x + box.x + (box.width - width) / 2;
    const int top = y + box.y + (box.height - font_->lineHeight()) / 2;
    font_->drawText(text, left, top, -1.0f, 0, 0, 255, kLabelColour, 1, -1, -1, -1, -1);
}

void Virtual_Keyboard::drawKey(const Key& key) const {
    const KeyArt& art = *key.art;
    const bool pressed = key.pressed && art.click.found;
    const ControlPicture& picture = pressed ? art.click : art.normal;
    // The click picture may sit at another place than the normal one, so its offset from the
    // normal picture is added. A key without click art keeps its normal picture when pressed.
    const int x = key.x + (pressed ? art.click.x - art.normal.x : 0);
    const int y = key.y + slide_ + (pressed ? art.click.y - art.normal.y : 0);
    picture.draw(x, y);
    drawLabel(labelOf(key), key.pressed ? art.labelClick : art.label, key.x, key.y + slide_);
}

void Virtual_Keyboard::drawHints() const {
    if (!hintOpen_ || hintKey_ < 0) return;
    const Key& key = keys_[std::size_t(hintKey_)];
    const KeyboardHint* hint = characters_.hintFor(keyboardLower(characterOf(key)));
    if (!hint) return;
    const HintRow row = hintRowFor(layout_, key.x, key.y + slide_, key.art->normal.width, int(hint->variants.size()));
    const KeyArt& art = layout_.hintLetter.found ? layout_.hintLetter : layout_.letter;
    const ControlPicture& handle = layout_.hintPieces[KeyboardLayout::Handle];
    // A handle piece is centred on the key's top edge, under the hint row.
    handle.draw(key.x + (key.art->normal.width - handle.width) / 2, key.y + slide_ - handle.height / 2);
    for (int i = 0; i < row.count; ++i) {
        const bool hovered = i == hoveredHint_ && art.click.found;
        (hovered ? art.click : art.normal).draw(row.x + i * row.width, row.y);
        const char16_t c = hint->variants[std::size_t(i)];
        drawLabel(std::u16string(1, caps_ ? keyboardUpper(c) : keyboardLower(c)), art.label, row.x + i * row.width,
                  row.y);
    }
}

void Virtual_Keyboard::draw() {
    if (!ready_ || panel_ == Panel::Closed) return;
    const ControlPicture& background = layout_.background;
    background.draw(background.x + shiftX_, background.y + shiftY_ + slide_);
    if (layout_.hasTextField) {
        const ControlPicture& field = layout_.textField;
        field.draw(field.x + shiftX_, field.y + shiftY_ + slide_);
        const KeyboardBox& box = layout_.textLabel;
        if (font_) font_->drawText(text_, box.x + shiftX_, box.y + shiftY_ + slide_ + (box.height - font_->lineHeight()) / 2,
                                   -1.0f, 0, 0, 255, kLabelColour, 1, -1, -1, -1, -1);
    }
    for (const Key& key : keys_)
        if (keyShownOn(key.kind, page_)) drawKey(key);
    // Hints are drawn last so they cover the keys beneath them.
    drawHints();
}

// ---- centres for tests ---------------------------------------------------------------------------

Virtual_Keyboard::KeyPlace Virtual_Keyboard::centreOfLetter(char16_t shown) const {
    // The letter is matched as it is labelled now, so the result depends on the current page,
    // language and caps state.
    for (const Key& key : keys_) {
        if (key.kind != kLetterKind || labelOf(key) != std::u16string(1, shown)) continue;
        return {float(key.x + key.art->normal.width / 2), float(key.y + slide_ + key.art->normal.height / 2), true};
    }
    return {};
}

Virtual_Keyboard::KeyPlace Virtual_Keyboard::centreOfFunctionKey(KeyboardLayout::FunctionKey kind) const {
    for (const Key& key : keys_) {
        if (key.kind != kind || !keyShownOn(key.kind, page_)) continue;
        return {float(key.x + key.art->normal.width / 2), float(key.y + slide_ + key.art->normal.height / 2), true};
    }
    return {};
}

Virtual_Keyboard::KeyPlace Virtual_Keyboard::centreOfHint(int index) const {
    if (!hintOpen_ || hintKey_ < 0) return {};
    const Key& key = keys_[std::size_t(hintKey_)];
    const KeyboardHint* hint = characters_.hintFor(keyboardLower(characterOf(key)));
    if (!hint || index < 0 || index >= int(hint->variants.size())) return {};
    const HintRow row = hintRowFor(layout_, key.x, key.y + slide_, key.art->normal.width, int(hint->variants.size()));
    return {float(row.x + index * row.width + row.width / 2), float(row.y + row.height / 2), true};
}
