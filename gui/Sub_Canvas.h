#pragma once
#include <string>

#include "gui/Super_Control.h"

// A picture the game can replace, placed inside the box of the description's picture by the
// canvas's alignment.
class Sub_Canvas : public Super_Control::Sub_Controll {
public:
    enum HAlign : int { Left = 0, Right = 1, Center = 2 };
    enum VAlign : int { Top = 0, Bottom = 1, Middle = 2 };

    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void acquire() override;
    void release() override;
    void setPicture(Kest3::Picture* picture) override;
    void setPictureFile(const std::string& path) override;
    PictureRect pictureRect() override;

private:
    void placeInBox(int width, int height);

    ControlPicture own_;                 // the description's picture or one loaded by setPictureFile
    Kest3::Picture* shown_ = nullptr;    // what draws: own_'s picture or the caller's
    std::string loadedFile_;
    PictureRect home_;
    PictureRect rect_;
    int hAlign_ = Left;
    int vAlign_ = Top;
};
