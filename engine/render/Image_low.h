#pragma once
// The drawable image under Kest3::Picture and the render context's texture holder beneath it.
#include <cstdint>
#include <memory>
#include <string>

namespace Kest3 {

class IFile;
class RenderImage;

struct SpriteArgs {
    float x, y, depth;
    int sourceX, sourceY, width, height;
    int32_t angle;
    uint32_t colour;
    uint32_t blend;
    int32_t pivotX, pivotY, scaleX, scaleY;
};

class IImage_low {
public:
    virtual ~IImage_low() = default;
    virtual void GetSize(int& width, int& height) = 0;
    virtual void GetSize2(int& width, int& height) = 0;
    // Queues a quad: corners in the device units of the current target (x carries the aspect).
    virtual void DrawQuad(const float corners[4][2], float depth, const uint32_t colours[4], uint32_t blend) = 0;
    virtual void Draw(const SpriteArgs& args) = 0;
    virtual uint32_t GetPixel(int x, int y) = 0;
    virtual void GetColour(int x, int y, float colour[4]) = 0;
};

class Image_low : public IImage_low {
public:
    // None when the file does not hold a picture the device can load.
    static std::unique_ptr<Image_low> CreateFromFile(IFile& file);
    static std::unique_ptr<Image_low> CreateTarget(int width, int height);
    // One level, no mipmaps; formats of the device (2: RGBA bytes).
    static std::unique_ptr<Image_low> CreateFromPixels(int format, int width, int height, const void* pixels);
    ~Image_low() override;

    void GetSize(int& width, int& height) override;
    void GetSize2(int& width, int& height) override;
    void DrawQuad(const float corners[4][2], float depth, const uint32_t colours[4], uint32_t blend) override;
    void Draw(const SpriteArgs& args) override;
    uint32_t GetPixel(int x, int y) override;
    void GetColour(int x, int y, float colour[4]) override;

    RenderImage* GetRenderImage() { return image_.get(); }
    bool NeedsClear() const { return needsClear_; }
    void SetNeedsClear(bool on) { needsClear_ = on; }

private:
    Image_low();
    void queueQuad(const float corners[4][2], const float texture[4][2], const float colours[4][4], uint32_t blend);

    std::shared_ptr<RenderImage> image_;  // shared with other images of the same file (PictureShare)
    int width_ = 0;          // the file's pixel size
    int height_ = 0;
    int textureWidth_ = 0;   // after padding or scaling
    int textureHeight_ = 0;
    bool needsClear_ = true;
};

} // namespace Kest3
