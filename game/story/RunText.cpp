#include "game/story/RunText.h"

#include "engine/render/Render.h"
#include "game/ColourString.h"
#include "game/LanguageTable.h"
#include "game/Loading.h"
#include "game/ShellGlobals.h"
#include "text/BitmapFont.h"
#include "ximage/ParamList.h"

#include <algorithm>

namespace RUV {

RunText::RunText() : background_(std::make_unique<Kest3::Picture>()) {}

RunText::~RunText() = default;

void RunText::start(const StartArgs& args) {
    timing_.begin(args, "RunText");
    text_ = GlobalLanguageTable().lookup("runtext", args.main);
    colour_ = args.line && args.line->has("Color") ? ParseColourString(args.line->get("Color")) : 0xFFFFFFFFu;

    std::string name = args.line ? args.line->get("Background") : std::string();
    if (name.empty()) name = "loading";
    background_->Release();
    background_->Load("Data/" + name + (args.wide ? "_169.png" : ".png"));
    textOpacity_ = 255.0f;
}

void RunText::frame() {
    float width = 0, height = 0, unused = 0;
    Kest3::GetRender()->GetLogicalSize(width, height, unused);

    background_->Draw(0, 0);
    ILoading* own = timing_.ownLoading();
    // A fixed veil keeps the text readable over any picture.
    if (own) own->drawFadeOut(own->fadeOutTime() * 6 / 8);

    const BitmapFont& font = GlobalFont();
    const int lines = 1 + static_cast<int>(std::count(text_.begin(), text_.end(), u'\n'));
    const int lineHeight = font.lineHeight();
    const int x = (static_cast<int>(width) - font.measure(text_, 0)) / 2;
    const int y = (static_cast<int>(height) - lines * lineHeight) / 2 + lineHeight / 2;
    if (textOpacity_ > 0) {
        font.drawText(text_, x, y, -1.0f, 0, 0, static_cast<uint8_t>(std::min(textOpacity_, 255.0f)), colour_,
                      Kest3::BlendAlpha, 0, 0, -1, -1);
    }

    timing_.fadeInOrShow();
    if (timing_.phase() == Phase::FadingOut) {
        const int64_t ms = timing_.elapsed();
        // Falls to nothing within a tenth of a second; the step then waits for the next step's fade.
        // Held at 0 from then on: a negative factor applied to a negative opacity would bring the
        // text back.
        textOpacity_ = std::max(0.0f, textOpacity_ * static_cast<float>(100 - ms) / 100.0f);
        ILoading* next = timing_.nextLoading();
        if (!next || ms > next->fadeOutTime()) timing_.enter(Phase::Done);
    }
}

} // namespace RUV
