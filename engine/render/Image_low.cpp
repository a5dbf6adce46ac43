/*
 * Wraps a shared RenderImage as a drawable picture. Factories load it from a file, reusing a
 * texture already loaded under the same share key, create a render target, or upload raw pixels.
 * Each records the picture size and the texture size, which may be larger. Draw turns pixel-space
 * sprite arguments into target units, rotates and scales them about a pivot, and passes them to
 * queueQuad. queueQuad maps them to 0–1, rescales and flips texture coordinates for GL, and queues
 * four vertices on the current context. A texture still queued for drawing is handed to the
 * context to destroy after the frame.
 */
#include "engine/render/Image_low.h"

#include <cmath>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/render/CRender.h"
#include "engine/render/Device_GL.h"
#include "engine/render/PictureShare.h"
#include "engine/render/Render.h"
#include "engine/render/RenderImage.h"

namespace Kest3 {

namespace {

// Files over 256 MiB are refused before any bytes are read.
constexpr int64_t MaxPictureFileBytes = int64_t(256) * 1024 * 1024;

// Packed ARGB, alpha in the top byte: 0x80FF0000 gives red 1, green 0, blue 0, alpha 128/255 ≈
// 0.502.
void argbToFloats(uint32_t colour, float out[4]) {
    out[0] = float((colour >> 16) & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float(colour & 0xFF) / 255.0f;
    out[3] = float(colour >> 24) / 255.0f;
}

} // namespace

// Every image starts with its own empty RenderImage, replaced when a shared one is found.
Image_low::Image_low() : image_(std::make_shared<RenderImage>()) {}

Image_low::~Image_low() {
    // A draw of this image may still be queued in the frame being built on this (the main) thread:
    // waiting here would never end, so the context destroys it once the frame is drawn.
    CRender* context = CurrentContext();
    // Deferred only when the texture is in use and this is the device's owner thread; otherwise
    // the shared pointer is released as usual.
    if (image_ && context && image_->UseCount() > 0 && context->Device().IsOwnerThread())
        context->DeferDestroy(std::move(image_));
}

std::unique_ptr<Image_low> Image_low::CreateFromFile(IFile& file) {
    std::unique_ptr<Image_low> image(new Image_low);
    const std::string shareKey = PictureShareKey(file.GetName());
    // A shared texture that is no longer valid is ignored; the file is loaded anew and shared
    // again under the same key.
    if (SharedPicture shared = FindSharedPicture(shareKey); shared.image && shared.image->IsValid()) {
        image->image_ = std::move(shared.image);
        image->width_ = shared.width;
        image->height_ = shared.height;
        image->image_->TextureSize(image->textureWidth_, image->textureHeight_);
        return image;
    }
    const int64_t size = file.GetSize();
    if (size <= 0 || size > MaxPictureFileBytes) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Rewound first, since the file's position is not known here.
    file.Seek(0);
    if (file.Read(bytes.data(), uint32_t(size)) != uint32_t(size)) return nullptr;
    if (!image->image_->LoadBytes(file.GetName(), bytes.data(), bytes.size(), PictureTextureFlags, image->width_, image->height_))
        return nullptr;
    // Registered only after a successful load, so a failed file is never shared.
    SharePicture(shareKey, {image->image_, image->width_, image->height_});
    image->image_->TextureSize(image->textureWidth_, image->textureHeight_);
    return image;
}

std::unique_ptr<Image_low> Image_low::CreateTarget(int width, int height) {
    std::unique_ptr<Image_low> image(new Image_low);
    image->image_->CreateTarget(width, height);
    image->width_ = width;
    image->height_ = height;
    image->image_->TextureSize(image->textureWidth_, image->textureHeight_);
    return image;
}

std::unique_ptr<Image_low> Image_low::CreateFromPixels(int format, int width, int height, const void* pixels) {
    std::unique_ptr<Image_low> image(new Image_low);
    if (!image->image_->CreateFromPixels(format, width, height, pixels)) return nullptr;
    // No padding or scaling here, so texture size equals picture size.
    image->width_ = image->textureWidth_ = width;
    image->height_ = image->textureHeight_ = height;
    return image;
}

void Image_low::GetSize(int& width, int& height) {
    width = width_;
    height = height_;
}

void Image_low::GetSize2(int& width, int& height) { GetSize(width, height); }

void Image_low::queueQuad(const float corners[4][2], const float texture[4][2], const float colours[4][4], uint32_t blend) {
    CRender* context = CurrentContext();
    // Nothing is queued without a context or with a zero texture size, which the divisions below
    // rely on.
    if (!context || textureWidth_ <= 0 || textureHeight_ <= 0) return;
    SpriteVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        // Halves and shifts the corner units: -1 becomes 0 and 1 becomes 1.
        vertices[i].x = corners[i][0] * 0.5f + 0.5f;
        vertices[i].y = corners[i][1] * 0.5f + 0.5f;
        // The texture may be larger than the picture (padding); GL's first row is the picture's bottom.
        vertices[i].s = texture[i][0] * float(width_) / float(textureWidth_);
        // For example, with width_ 300 and textureWidth_ 512, u = 1 gives s ≈ 0.586; v = 0 gives t
        // = 1, the top row in GL's bottom-up order.
        vertices[i].t = 1.0f - texture[i][1] * float(height_) / float(textureHeight_);
        vertices[i].r = colours[i][0];
        vertices[i].g = colours[i][1];
        vertices[i].b = colours[i][2];
        vertices[i].a = colours[i][3];
    }
    context->QueueSprite(image_.get(), vertices, blend);
}

void Image_low::DrawQuad(const float corners[4][2], float depth, const uint32_t colours[4], uint32_t blend) {
    // Texture corners in the same order as the quad's corners, covering the whole picture.
    static const float whole[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float channels[4][4];
    for (int i = 0; i < 4; ++i) argbToFloats(colours[i], channels[i]);
    queueQuad(corners, whole, channels, blend);
}

void Image_low::Draw(const SpriteArgs& args) {
    IRender* render = GetRender();
    if (!render || width_ <= 0 || height_ <= 0) return;
    float W = 0, H = 0, unused = 0;
    render->GetTargetSize(W, H, unused);
    if (W <= 0 || H <= 0) return;
    const float a = render->GetAspect();
    // Pixels map to -1…1, and x is scaled by the aspect: with W = 640 and aspect 4/3, x = 0 gives
    // -1.333 and x = 640 gives 1.333.
    const float X0 = a * (args.x / W * 2 - 1);
    const float X1 = a * ((args.x + float(args.width)) / W * 2 - 1);
    const float Y0 = args.y / H * 2 - 1;
    const float Y1 = (args.y + float(args.height)) / H * 2 - 1;
    // Source coordinates are fractions of the picture; queueQuad rescales them to the texture.
    const float U0 = float(args.sourceX) / float(width_);
    const float U1 = float(args.sourceX + args.width) / float(width_);
    const float V0 = float(args.sourceY) / float(height_);
    const float V1 = float(args.sourceY + args.height) / float(height_);
    float corners[4][2] = {{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}};
    const float texture[4][2] = {{U0, V0}, {U1, V0}, {U1, V1}, {U0, V1}};
    // Angle runs 4096 to a full turn (1024 is a quarter). Pivot and scale are in 4096ths: pivot
    // 2048 is the quad's middle and scale 4096 is 1.0.
    if (args.angle != 0 || args.scaleX != UnitScale || args.scaleY != UnitScale) {
        const float px = X0 + float(args.pivotX) / 4096.0f * (X1 - X0);
        const float py = Y0 + float(args.pivotY) / 4096.0f * (Y1 - Y0);
        const double theta = double(args.angle) * M_PI / 2048.0;
        const float c = float(std::cos(theta)), s = float(std::sin(theta));
        const float sx = float(args.scaleX) / 4096.0f, sy = float(args.scaleY) / 4096.0f;
        for (auto& corner : corners) {
            // Each corner is scaled relative to the pivot, then rotated about it.
            const float dx = sx * (corner[0] - px), dy = sy * (corner[1] - py);
            corner[0] = px + c * dx - s * dy;
            corner[1] = py + s * dx + c * dy;
        }
    }
    float channels[4][4];
    // The single sprite colour goes on all four corners.
    argbToFloats(args.colour, channels[0]);
    for (int i = 1; i < 4; ++i)
        for (int k = 0; k < 4; ++k) channels[i][k] = channels[0][k];
    queueQuad(corners, texture, channels, args.blend);
}

uint32_t Image_low::GetPixel(int x, int y) {
    // Bounds are checked against the texture size, not the picture size; out of range gives 0.
    if (!image_ || x < 0 || y < 0 || x >= textureWidth_ || y >= textureHeight_) return 0;
    int width = 0, height = 0;
    image_->TextureSize(width, height);
    // GL rows run bottom-up, so y = 0 reads row height - 1. In the scaled case, a 256-wide image
    // over a 1024-wide backing reads x = 10 at 40.
    if (width == textureWidth_ && height == textureHeight_) return image_->ReadPixel(x, height - y - 1);
    // An emulated render target keeps its picture at the back buffer's resolution.
    return image_->ReadPixel(x * width / textureWidth_, (textureHeight_ - 1 - y) * height / textureHeight_);
}

void Image_low::GetColour(int x, int y, float colour[4]) {
    // Unpacks the ARGB pixel the same way argbToFloats does.
    const uint32_t v = GetPixel(x, y);
    colour[0] = float((v >> 16) & 0xFF) / 255.0f;
    colour[1] = float((v >> 8) & 0xFF) / 255.0f;
    colour[2] = float(v & 0xFF) / 255.0f;
    colour[3] = float(v >> 24) / 255.0f;
}

} // namespace Kest3
