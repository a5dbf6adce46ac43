#pragma once
#include <memory>
#include <string>
#include <string_view>

// What the screen framework needs of the on-screen keyboard (Virtual_Keyboard implements it). The
// manager creates it on first need, only when its keyboard flag is on.
class IScreenKeyboard {
public:
    virtual ~IScreenKeyboard() = default;

    // Runs one update with the manager's pointer sample (x, y in logical pixels, button mask).
    virtual void update(float x, float y, int button) = 0;
    // Whether the point lies over the shown panel (the screens then do not see the pointer).
    virtual bool isOver(float x, float y) const = 0;
    virtual void draw() = 0;
    // The panel is fully closed (the manager then does not draw it).
    virtual bool isClosed() const = 0;
    // Back to closed with no text and no pressed key (on every screen switch).
    virtual void reset() = 0;

    // Text entry, used by a focused text box.
    virtual void open(int mode) = 0;
    virtual void close() = 0;
    virtual void setLimit(int limit) = 0;   // -100: none
    virtual int limit() const = 0;
    virtual void setText(std::u16string_view text) = 0;
    virtual const std::u16string& text() const = 0;
    // Enter was pressed since the keyboard was opened.
    virtual bool finished() const = 0;
};

// Made by the control kinds' table (gui/ControlKinds.cpp); none when no keyboard kind is built in or
// the folder cannot be read.
std::unique_ptr<IScreenKeyboard> createScreenKeyboard(const std::string& folder);
