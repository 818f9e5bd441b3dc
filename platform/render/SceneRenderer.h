#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Canvas.h"
#include "platform/base/DecodeAhead.h"
#include "platform/base/Log.h"
#include "platform/base/Vec3.h"
#include "platform/core/SceneAssets.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace cs {

class Runtime;
class Sprite;
class Image;
class Button;
class Camera;
class Text;

// Draws the live scene of a runtime into an SDL renderer whose logical size is
// the portrait reference canvas (Canvas.h): the camera's background, the world sprites
// through the camera, then the screen-space UI, then any overlays.
//
// Pictures and rendered texts are cached per renderer. A picture that is
// missing draws as a rectangle in its colour. What to draw is kept between
// draws too (DrawList), so a steady frame's draw allocates nothing.
class SceneRenderer {
public:
    // Drawn after the UI with the helpers below (ad screens, debug readouts).
    using Overlay = std::function<void(SceneRenderer&)>;

    // A picture file read into pixels, not yet a texture: made on any thread.
    struct DecodedPicture {
        SDL_Surface* pixels = nullptr;  // as the file has them; null when it failed
        SDL_Surface* rgba = nullptr;    // the same in RGBA byte order, for stretching
        bool opaque = false;            // every pixel covers what is under it
        std::string error;              // why it failed
    };
    using PicturesAhead = DecodeAhead<DecodedPicture>;
    static DecodedPicture decodePicture(const std::string& assetsDir, const std::string& name);
    static void discardPicture(DecodedPicture& picture);

    // What a first frame draws, got ready before there is a renderer to draw
    // it with: the pictures decoded on one thread; the fonts looked up,
    // opened and the texts rendered into pixels on another. The texts are
    // rendered at textScale output pixels per canvas pixel (the window's
    // expected scale); drawn at another, they are rendered again.
    class Ahead {
    public:
        Ahead(const std::string& assetsDir, const SceneAssets& first, float textScale);
        ~Ahead();
        Ahead(const Ahead&) = delete;
        Ahead& operator=(const Ahead&) = delete;
        // The picture, decoded ahead or else now.
        DecodedPicture takePicture(const std::string& name);
        struct Texts;  // the texts in pixels, with their fonts

    private:
        friend class SceneRenderer;
        std::string assetsDir_;
        std::unique_ptr<PicturesAhead> pictures_;
        std::unique_ptr<DecodeAhead<Texts>> texts_;
        bool fontsStarted_ = false;
    };

    // Draws texts with the fonts FontFiles finds for assetsDir. What was got
    // ready ahead is taken from there when first drawn.
    SceneRenderer(SDL_Renderer* renderer, const std::string& assetsDir, Log& log,
                  std::unique_ptr<Ahead> ahead = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(Runtime& runtime);
    // A fingerprint of what draw() would draw now, drawing nothing (no pixel,
    // no text rendered): equal fingerprints mean the same picture, so a
    // window need not draw a frame that shows nothing new.
    std::uint64_t fingerprint(Runtime& runtime);

    // While some picture files are still on their way, one not there yet is
    // not reported and is looked for again when next drawn.
    void setFilesArriving(bool arriving) { filesArriving_ = arriving; }

    void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
    void setOverlays(std::vector<Overlay> overlays) { overlays_ = std::move(overlays); }
    const std::vector<Overlay>& overlays() const { return overlays_; }

    // Helpers on canvas pixels: (x, y) is the top-left corner, y down.
    void drawRect(float x, float y, float w, float h, Color color);
    // Stretches the picture over the box, tinted; a missing picture draws the rectangle.
    void drawPicture(std::string_view picture, float x, float y, float w, float h,
                     Color tint = Color{});
    // One line (or lines split at '\n') inside the box, vertically centred,
    // align "left", "center" or "right"; shrunk to fit when too wide.
    void drawText(std::string_view text, float x, float y, float w, float h, int fontSize,
                  Color color, bool bold = true, std::string_view align = "center");

private:
    struct Picture;
    struct Resources;

    // backdropCovers: the camera's backdrop will cover the canvas.
    void clear(Color background, bool backdropCovers);
    bool backdropCovers(const Camera& camera);
    bool letterboxed() const;
    void drawSprites(const Camera& camera);
    void drawSprite(const Sprite& sprite, Vec2 viewCentre, float pixelsPerUnit);
    void drawUi();
    void drawUiPiece(const DrawList::UiPiece& piece);
    void drawButton(const Button& button, Vec3 centre);
    // The keyboard's and the pad's focus: a ring around the button.
    void drawFocusRing(const Button& button);
    // A hollow rectangle whose sides are thickness wide, inside the box.
    void drawFrame(float x, float y, float w, float h, float thickness, Color color);
    static constexpr float kFocusGap = 3.0f;    // between the button and the ring
    static constexpr float kFocusInner = 4.0f;  // the white
    static constexpr float kFocusOuter = 2.0f;  // the black around it
    // A texture (or a plain rectangle when null) over a canvas box, rotated
    // clockwise by degrees about its centre and tinted.
    void drawTexture(SDL_Texture* texture, float x, float y, float w, float h, double degrees,
                     Color tint);
    void drawPictureTurned(std::string_view name, float x, float y, float w, float h, double degrees,
                           Color tint);
    // The picture stretched to w x h canvas units, when the renderer would
    // otherwise stretch it on every draw; else the picture itself.
    SDL_Texture* scaledPicture(std::string_view name, const Picture& loaded, float w, float h);
    const Picture& picture(std::string_view name);
    void forgetUnusedCaches();

    // Each drawing helper asks this first. While fingerprinting it folds what
    // the helper would draw (its kind, its texts, its values) into the
    // fingerprint and says so: the helper then draws nothing. Otherwise false.
    template <class... Values>
    bool noted(char what, std::initializer_list<std::string_view> texts, const Values&... values);
    void noteBytes(const void* bytes, std::size_t size);
    void noteText(std::string_view text);

    SDL_Renderer* renderer_;
    std::string assetsDir_;
    Log& log_;
    std::unique_ptr<Resources> res_;
    std::unique_ptr<Ahead> ahead_;
    DrawList drawList_;
    std::vector<Overlay> overlays_;
    bool fingerprinting_ = false;
    bool filesArriving_ = false;
    std::uint64_t fingerprint_ = 0;
};

}  // namespace cs
