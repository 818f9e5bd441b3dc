#include "platform/render/SceneRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneAssets.h"
#include "platform/render/FontFiles.h"

namespace cs {

namespace {

constexpr Color kLetterbox{0, 0, 0, 255};
constexpr Color kNoCameraBackground{0, 0, 0, 255};
// Past this many rendered texts, those not drawn in the current frame are
// dropped (a running counter makes a new text every frame).
constexpr std::size_t kTextCacheLimit = 128;
// The same for pictures stretched to the size they are drawn at (a zooming
// camera asks for a new size every frame).
constexpr std::size_t kScaledCacheLimit = 64;
// A sprite turned by less than this at its corners is drawn straight: the
// software renderer's rotation costs far more than the tilt can show.
constexpr float kInvisibleTiltPixels = 0.5f;

// A rendered text as a draw asks for it: looked up without copying the words.
struct TextLook {
    std::string_view text;
    int pixelSize;
    bool bold;
    Color color;
    std::string_view align;  // only for texts of several lines
};

// The same, owned, as the text cache keeps it.
struct TextKey {
    std::string text;
    int pixelSize;
    bool bold;
    Color color;
    std::string align;

    explicit TextKey(const TextLook& look)
        : text(look.text), pixelSize(look.pixelSize), bold(look.bold), color(look.color), align(look.align)
    {
    }
    TextLook look() const { return {text, pixelSize, bold, color, align}; }
};

auto ranked(const TextLook& k)
{
    return std::make_tuple(k.text, k.pixelSize, k.bold, k.color.r, k.color.g, k.color.b, k.color.a, k.align);
}

// Orders keys and looks alike, so a lookup needs no key of its own.
struct TextOrder {
    using is_transparent = void;
    static TextLook lookOf(const TextLook& look) { return look; }
    static TextLook lookOf(const TextKey& key) { return key.look(); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        return ranked(lookOf(a)) < ranked(lookOf(b));
    }
};

// A picture stretched to an output size: (picture, width, height).
struct ScaledLook {
    std::string_view picture;
    int width;
    int height;
};

struct ScaledKey {
    std::string picture;
    int width;
    int height;
};

struct ScaledOrder {
    using is_transparent = void;
    static ScaledLook lookOf(const ScaledLook& look) { return look; }
    static ScaledLook lookOf(const ScaledKey& key) { return {key.picture, key.width, key.height}; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        const ScaledLook x = lookOf(a);
        const ScaledLook y = lookOf(b);
        return std::tie(x.picture, x.width, x.height) < std::tie(y.picture, y.width, y.height);
    }
};

struct ScaledPicture {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
};

// Pixels in RGBA byte order: whether every alpha is full.
bool everyPixelOpaque(const SDL_Surface* rgba)
{
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[4 * x + 3] != 255)
                return false;
    }
    return true;
}

struct RenderedText {
    SDL_Texture* texture = nullptr;  // null when the text could not be rendered
    int width = 0;                   // output pixels
    int height = 0;
    std::uint64_t lastUsed = 0;
};

Color scaled(Color c, float brightness, float alpha)
{
    auto mul = [](unsigned char v, float f) { return static_cast<unsigned char>(std::lround(v * f)); };
    return {mul(c.r, brightness), mul(c.g, brightness), mul(c.b, brightness), mul(c.a, alpha)};
}

// Alpha-blended and smoothly scaled: pictures and texts are drawn at sizes
// other than their own.
void prepareForBlending(SDL_Texture* texture)
{
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

int wrappedAlign(std::string_view align)
{
    if (align == "left")
        return TTF_WRAPPED_ALIGN_LEFT;
    if (align == "right")
        return TTF_WRAPPED_ALIGN_RIGHT;
    return TTF_WRAPPED_ALIGN_CENTER;
}

// A text in the font, in pixels; null when it cannot be rendered.
SDL_Surface* renderTextPixels(TTF_Font* font, const TextKey& key)
{
    const SDL_Color fg{key.color.r, key.color.g, key.color.b, 255};
    if (key.align.empty())
        return TTF_RenderUTF8_Blended(font, key.text.c_str(), fg);
    TTF_SetFontWrappedAlign(font, wrappedAlign(key.align));
    return TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), fg, 0);
}

using Fonts = std::map<std::pair<int, bool>, TTF_Font*>;  // (pixel size, bold)
using TextPixels = std::map<TextKey, SDL_Surface*, TextOrder>;

}  // namespace

// A loaded picture. Its pixels stay with it under the software renderer,
// which stretches them into copies of the sizes they are drawn at.
struct SceneRenderer::Picture {
    SDL_Texture* texture = nullptr;  // null when the picture failed to load
    SDL_Surface* pixels = nullptr;
    bool opaque = false;  // every pixel covers what is under it: no blending needed
};

// Everything SDL owns on behalf of one renderer.
struct SceneRenderer::Resources {
    SDL_Texture* white = nullptr;  // 1x1, tinted and stretched for plain rectangles
    std::map<std::string, Picture, std::less<>> pictures;
    std::map<ScaledKey, ScaledPicture, ScaledOrder> scaled;
    bool software = false;  // the renderer stretches on the CPU, once per draw
    std::map<TextKey, RenderedText, TextOrder> texts;
    Fonts fonts;
    TextPixels renderedAhead;  // texts rendered before the renderer was made, not yet drawn
    std::string regularFontPath;
    std::string boldFontPath;
    bool fontFailureLogged = false;
    std::uint64_t frame = 0;

    TTF_Font* font(int pixelSize, bool bold, Log& log)
    {
        const auto key = std::make_pair(pixelSize, bold);
        if (auto found = fonts.find(key); found != fonts.end())
            return found->second;
        const std::string& path = bold ? boldFontPath : regularFontPath;
        TTF_Font* opened = TTF_OpenFont(path.c_str(), pixelSize);
        if (opened == nullptr && !fontFailureLogged) {
            log.warning("font " + path + " not opened (" + TTF_GetError() + "); texts are not drawn");
            fontFailureLogged = true;
        }
        fonts[key] = opened;
        return opened;
    }

    // The cached texture of a text, rendered on first use. An align is given
    // only for texts of several lines, which line up inside their block.
    RenderedText& renderedText(SDL_Renderer* renderer, const TextLook& look, Log& log)
    {
        auto found = texts.find(look);
        if (found == texts.end()) {
            TextKey key(look);
            RenderedText made = render(renderer, key, log);
            found = texts.emplace(std::move(key), made).first;
        }
        found->second.lastUsed = frame;
        return found->second;
    }

    RenderedText render(SDL_Renderer* renderer, const TextKey& key, Log& log)
    {
        RenderedText made;
        SDL_Surface* surface = nullptr;
        if (auto ahead = renderedAhead.find(key); ahead != renderedAhead.end()) {
            surface = ahead->second;
            renderedAhead.erase(ahead);
        } else if (TTF_Font* f = font(key.pixelSize, key.bold, log)) {
            surface = renderTextPixels(f, key);
        }
        if (surface == nullptr)
            return made;
        made.texture = SDL_CreateTextureFromSurface(renderer, surface);
        made.width = surface->w;
        made.height = surface->h;
        SDL_FreeSurface(surface);
        if (made.texture != nullptr)
            prepareForBlending(made.texture);
        return made;
    }

    ~Resources()
    {
        for (auto& [name, picture] : pictures) {
            if (picture.texture != nullptr)
                SDL_DestroyTexture(picture.texture);
            if (picture.pixels != nullptr)
                SDL_FreeSurface(picture.pixels);
        }
        for (auto& [key, copy] : scaled)
            if (copy.texture != nullptr)
                SDL_DestroyTexture(copy.texture);
        for (auto& [key, text] : texts)
            if (text.texture != nullptr)
                SDL_DestroyTexture(text.texture);
        for (auto& [key, font] : fonts)
            if (font != nullptr)
                TTF_CloseFont(font);
        for (auto& [key, pixels] : renderedAhead)
            SDL_FreeSurface(pixels);
        if (white != nullptr)
            SDL_DestroyTexture(white);
    }
};

SceneRenderer::DecodedPicture SceneRenderer::decodePicture(const std::string& assetsDir, const std::string& name)
{
    DecodedPicture decoded;
    const std::string path = assetsDir + "/" + name;
    decoded.pixels = IMG_Load(path.c_str());
    if (decoded.pixels != nullptr)
        decoded.rgba = SDL_ConvertSurfaceFormat(decoded.pixels, SDL_PIXELFORMAT_RGBA32, 0);
    if (decoded.rgba == nullptr) {
        decoded.error = SDL_GetError();  // this thread's own
        discardPicture(decoded);
        return decoded;
    }
    decoded.opaque = !SDL_ISPIXELFORMAT_ALPHA(decoded.pixels->format->format) || everyPixelOpaque(decoded.rgba);
    return decoded;
}

void SceneRenderer::discardPicture(DecodedPicture& picture)
{
    SDL_FreeSurface(picture.pixels);
    SDL_FreeSurface(picture.rgba);
    picture.pixels = nullptr;
    picture.rgba = nullptr;
}

// The first frame's texts in pixels, and the fonts they were rendered with.
struct SceneRenderer::Ahead::Texts {
    Fonts fonts;
    TextPixels pixels;
};

namespace {

SceneRenderer::Ahead::Texts renderTexts(const std::string& assetsDir, const std::vector<SceneAssets::Text>& texts,
                                        float scale)
{
    SceneRenderer::Ahead::Texts out;
    const FontFiles files = FontFiles::find(assetsDir);
    if (files.regular.empty())
        return out;  // the renderer says so
    for (const auto& text : texts) {
        // As drawText() asks for it at that scale.
        const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
        const bool multiLine = text.text.find('\n') != std::string::npos;
        TextKey key(TextLook{text.text, pixelSize, text.bold, text.color, multiLine ? text.align : ""});
        if (out.pixels.count(key) != 0)
            continue;
        TTF_Font*& font = out.fonts[{pixelSize, text.bold}];
        if (font == nullptr)
            font = TTF_OpenFont((text.bold ? files.bold : files.regular).c_str(), pixelSize);
        if (font == nullptr)
            continue;  // tried again, and reported, when drawn
        if (SDL_Surface* pixels = renderTextPixels(font, key))
            out.pixels.emplace(std::move(key), pixels);
    }
    std::erase_if(out.fonts, [](const auto& entry) { return entry.second == nullptr; });
    return out;
}

void discardTexts(SceneRenderer::Ahead::Texts& texts)
{
    for (auto& [key, font] : texts.fonts)
        TTF_CloseFont(font);
    for (auto& [key, pixels] : texts.pixels)
        SDL_FreeSurface(pixels);
}

constexpr const char* kTheTexts = "texts";

}  // namespace

SceneRenderer::Ahead::Ahead(const std::string& assetsDir, const SceneAssets& first, float textScale)
    : assetsDir_(assetsDir)
{
    // The decoders start here, on the caller's thread, before the workers use them.
    IMG_Init(IMG_INIT_PNG);
    // SDL keeps its error text per thread, and frees it by itself only for
    // threads it made: each worker frees its own as it ends.
    pictures_ = std::make_unique<PicturesAhead>(
        first.pictures, [assetsDir](const std::string& name) { return decodePicture(assetsDir, name); },
        discardPicture, std::function<void()>{}, SDL_TLSCleanup);
    fontsStarted_ = TTF_Init() == 0;
    if (!fontsStarted_)
        return;  // the renderer says so
    texts_ = std::make_unique<DecodeAhead<Texts>>(
        std::vector<std::string>{kTheTexts},
        [assetsDir, texts = first.texts, textScale](const std::string&) {
            return renderTexts(assetsDir, texts, textScale);
        },
        discardTexts, [assetsDir] { FontFiles::find(assetsDir); }, SDL_TLSCleanup);
}

SceneRenderer::Ahead::~Ahead()
{
    // Fonts close before the library goes.
    pictures_.reset();
    texts_.reset();
    if (fontsStarted_)
        TTF_Quit();
}

SceneRenderer::DecodedPicture SceneRenderer::Ahead::takePicture(const std::string& name)
{
    return pictures_ && pictures_->has(name) ? pictures_->take(name) : decodePicture(assetsDir_, name);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::string& assetsDir, Log& log,
                             std::unique_ptr<Ahead> ahead)
    : renderer_(renderer), assetsDir_(assetsDir), log_(log), res_(std::make_unique<Resources>()),
      ahead_(std::move(ahead))
{
    // The fonts are this thread's once the worker has rendered the texts
    // (the font library is not to be used from two threads at once).
    if (ahead_ && ahead_->texts_) {
        Ahead::Texts texts = ahead_->texts_->take(kTheTexts);
        res_->fonts = std::move(texts.fonts);
        res_->renderedAhead = std::move(texts.pixels);
    }
    if (TTF_Init() != 0)
        log_.warning(std::string("text drawing is off: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);

    const FontFiles fonts = FontFiles::find(assetsDir_);
    res_->regularFontPath = fonts.regular;
    res_->boldFontPath = fonts.bold;
    if (fonts.regular.empty()) {
        log_.warning("no font found (" + FontFiles::placesLookedAt(assetsDir_) + "); texts are not drawn");
        res_->fontFailureLogged = true;
    }

    SDL_RendererInfo info{};
    res_->software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;

    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (pixel != nullptr) {
        SDL_FillRect(pixel, nullptr, SDL_MapRGBA(pixel->format, 255, 255, 255, 255));
        res_->white = SDL_CreateTextureFromSurface(renderer_, pixel);
        SDL_FreeSurface(pixel);
    }
    if (res_->white != nullptr)
        SDL_SetTextureBlendMode(res_->white, SDL_BLENDMODE_BLEND);
    else
        log_.warning(std::string("plain rectangles are off: ") + SDL_GetError());
}

SceneRenderer::~SceneRenderer()
{
    res_.reset();  // fonts close before the library goes
    if (TTF_WasInit() > 0)
        TTF_Quit();
}

// ---------------------------------------------------------------- the frame

std::uint64_t SceneRenderer::fingerprint(Runtime& runtime)
{
    constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
    fingerprinting_ = true;
    fingerprint_ = kFnvOffset;
    draw(runtime);
    fingerprinting_ = false;
    return fingerprint_;
}

void SceneRenderer::noteBytes(const void* bytes, std::size_t size)
{
    constexpr std::uint64_t kFnvPrime = 1099511628211ull;
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        fingerprint_ = (fingerprint_ ^ b[i]) * kFnvPrime;
}

void SceneRenderer::noteText(std::string_view text)
{
    const std::size_t size = text.size();
    noteBytes(&size, sizeof size);
    noteBytes(text.data(), size);
}

template <class... Values>
bool SceneRenderer::noted(char what, std::initializer_list<std::string_view> texts, const Values&... values)
{
    if (!fingerprinting_)
        return false;
    for (std::string_view text : texts)
        noteText(text);
    noteBytes(&what, 1);
    (noteBytes(&values, sizeof values), ...);
    return true;
}

void SceneRenderer::draw(Runtime& runtime)
{
    if (!fingerprinting_)
        ++res_->frame;
    drawList_.refresh(runtime);
    Camera* camera = drawList_.camera();
    clear(camera != nullptr ? camera->background : kNoCameraBackground, camera != nullptr && backdropCovers(*camera));
    if (camera != nullptr && !camera->backdrop.empty())
        drawPicture(camera->backdrop, 0.0f, 0.0f, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight));
    if (camera != nullptr)
        drawSprites(*camera);
    drawUi();
    if (const Button* focused = runtime.focus().ringOn())
        drawFocusRing(*focused);
    for (const auto& overlay : overlays_)
        overlay(*this);
    if (fingerprinting_)
        return;
    forgetUnusedCaches();
}

bool SceneRenderer::backdropCovers(const Camera& camera)
{
    if (camera.backdrop.empty())
        return false;
    const Picture& backdrop = picture(camera.backdrop);
    return backdrop.texture != nullptr && backdrop.opaque;
}

bool SceneRenderer::letterboxed() const
{
    int outW = 0;
    int outH = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    return static_cast<int>(kCanvasWidth * scaleX) < outW || static_cast<int>(kCanvasHeight * scaleY) < outH;
}

void SceneRenderer::clear(Color background, bool backdropCovers)
{
    // Every pixel is drawn afresh each frame, but each only once: the bars
    // when there are any, the canvas unless an opaque backdrop covers it.
    // (A full-target fill costs a millisecond in software.) A window of
    // another size is another picture, so its size is in the fingerprint.
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (noted('C', {}, background.r, background.g, background.b, backdropCovers, outW, outH))
        return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (letterboxed()) {
        SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
        SDL_RenderClear(renderer_);
    }
    if (backdropCovers)
        return;
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    const SDL_FRect canvas{0.0f, 0.0f, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};
    SDL_RenderFillRectF(renderer_, &canvas);
}

void SceneRenderer::drawSprites(const Camera& camera)
{
    if (camera.size <= 0.0f)
        return;
    const Vec3 eye = camera.owner()->position();
    const float pixelsPerUnit = kCanvasHeight / (2.0f * camera.size);
    for (const auto& entry : drawList_.spritesByOrder()) {
        const Sprite* s = entry.sprite.get();
        if (s != nullptr && s->enabled() && s->owner()->isVisible())
            drawSprite(*s, Vec2{eye.x, eye.y}, pixelsPerUnit);
    }
}

void SceneRenderer::drawSprite(const Sprite& sprite, Vec2 viewCentre, float pixelsPerUnit)
{
    // World y is up, canvas y is down; the view centre sits mid-canvas.
    const Vec3 world = sprite.owner()->position();
    const float cx = kCanvasWidth / 2.0f + (world.x - viewCentre.x) * pixelsPerUnit;
    const float cy = kCanvasHeight / 2.0f - (world.y - viewCentre.y) * pixelsPerUnit;
    const float w = sprite.size.x * pixelsPerUnit;
    const float h = sprite.size.y * pixelsPerUnit;

    const float reach = std::hypot(w, h) / 2.0f;  // covers any rotation
    if (cx + reach < 0 || cx - reach > kCanvasWidth || cy + reach < 0 || cy - reach > kCanvasHeight)
        return;

    // Counter-clockwise radians in the world are clockwise degrees negated on screen.
    const float radians = sprite.owner()->angle();
    const double degrees =
        reach * std::fabs(radians) < kInvisibleTiltPixels ? 0.0 : -static_cast<double>(radians) * 180.0 / std::numbers::pi;
    drawPictureTurned(sprite.picture, cx - w / 2, cy - h / 2, w, h, degrees, sprite.color);
}

void SceneRenderer::drawUi()
{
    for (const auto& piece : drawList_.uiPieces())
        drawUiPiece(piece);
}

void SceneRenderer::drawUiPiece(const DrawList::UiPiece& piece)
{
    const Component* component = piece.component.get();
    if (component == nullptr || !component->enabled() || !component->owner()->isVisible())
        return;
    const Vec3 centre = component->owner()->position();
    switch (piece.kind) {
    case DrawList::UiKind::Image: {
        const auto& image = static_cast<const Image&>(*component);
        drawPicture(image.picture, centre.x - image.size.x / 2, centre.y - image.size.y / 2, image.size.x,
                    image.size.y, image.color);
        break;
    }
    case DrawList::UiKind::Button:
        drawButton(static_cast<const Button&>(*component), centre);
        break;
    case DrawList::UiKind::Text: {
        const auto& text = static_cast<const Text&>(*component);
        drawText(text.text, centre.x - text.size.x / 2, centre.y - text.size.y / 2, text.size.x, text.size.y,
                 text.fontSize, text.color, text.bold, text.align);
        break;
    }
    }
}

void SceneRenderer::drawButton(const Button& button, Vec3 centre)
{
    const Color tint = button.interactable ? button.color : scaled(button.color, 0.55f, 0.7f);
    drawPicture(button.picture, centre.x - button.size.x / 2, centre.y - button.size.y / 2, button.size.x,
                button.size.y, tint);
}

void SceneRenderer::drawFocusRing(const Button& button)
{
    // White inside black: it stands out by lightness on any colour, so it
    // needs no colour vision to be seen.
    const Vec3 c = button.owner()->position();
    const float w = button.size.x + 2 * (kFocusGap + kFocusInner + kFocusOuter);
    const float h = button.size.y + 2 * (kFocusGap + kFocusInner + kFocusOuter);
    const float x = c.x - w / 2;
    const float y = c.y - h / 2;
    drawFrame(x, y, w, h, kFocusOuter, Color{10, 10, 10, 255});
    drawFrame(x + kFocusOuter, y + kFocusOuter, w - 2 * kFocusOuter, h - 2 * kFocusOuter, kFocusInner,
              Color{255, 255, 255, 255});
}

void SceneRenderer::drawFrame(float x, float y, float w, float h, float thickness, Color color)
{
    drawRect(x, y, w, thickness, color);
    drawRect(x, y + h - thickness, w, thickness, color);
    drawRect(x, y + thickness, thickness, h - 2 * thickness, color);
    drawRect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, color);
}

// ---------------------------------------------------------------- helpers

void SceneRenderer::drawRect(float x, float y, float w, float h, Color color)
{
    if (noted('R', {}, x, y, w, h, color.r, color.g, color.b, color.a))
        return;
    drawTexture(nullptr, x, y, w, h, 0.0, color);
}

void SceneRenderer::drawPicture(std::string_view name, float x, float y, float w, float h, Color tint)
{
    drawPictureTurned(name, x, y, w, h, 0.0, tint);
}

void SceneRenderer::drawPictureTurned(std::string_view name, float x, float y, float w, float h, double degrees,
                                      Color tint)
{
    if (noted('P', {name}, x, y, w, h, degrees, tint.r, tint.g, tint.b, tint.a))
        return;
    const Picture* loaded = name.empty() ? nullptr : &picture(name);
    if (loaded == nullptr || loaded->texture == nullptr) {
        drawTexture(nullptr, x, y, w, h, degrees, tint);
        return;
    }
    SDL_Texture* texture = degrees == 0.0 ? scaledPicture(name, *loaded, w, h) : loaded->texture;
    // Blending an opaque picture drawn at full strength changes no pixel, and
    // in software copying is much cheaper. (On a GPU it saves nothing and
    // costs one more pipeline to build at the first frame.)
    const bool copy = res_->software && loaded->opaque && tint.a == 255;
    if (copy)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    drawTexture(texture, x, y, w, h, degrees, tint);
    if (copy)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SceneRenderer::scaledPicture(std::string_view name, const Picture& loaded, float w, float h)
{
    if (!res_->software || loaded.pixels == nullptr)
        return loaded.texture;
    // The size the renderer will draw at, in output pixels, as it rounds it.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const int outW = static_cast<int>(w * scaleX);
    const int outH = static_cast<int>(h * scaleY);
    if (outW <= 0 || outH <= 0 || (outW == loaded.pixels->w && outH == loaded.pixels->h))
        return loaded.texture;
    const ScaledLook look{name, outW, outH};
    auto found = res_->scaled.find(look);
    if (found == res_->scaled.end())
        found = res_->scaled.emplace(ScaledKey{std::string(name), outW, outH}, ScaledPicture{}).first;
    ScaledPicture& copy = found->second;
    copy.lastUsed = res_->frame;
    if (copy.texture != nullptr)
        return copy.texture;
    // Stretched once, smoothly, as the renderer would stretch it on every draw.
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, loaded.pixels->format->format);
    if (stretched != nullptr && SDL_SoftStretchLinear(loaded.pixels, nullptr, stretched, nullptr) == 0)
        copy.texture = SDL_CreateTextureFromSurface(renderer_, stretched);
    if (stretched != nullptr)
        SDL_FreeSurface(stretched);
    if (copy.texture == nullptr)
        return loaded.texture;
    prepareForBlending(copy.texture);
    return copy.texture;
}

void SceneRenderer::drawText(std::string_view text, float x, float y, float w, float h, int fontSize,
                             Color color, bool bold, std::string_view align)
{
    if (text.empty() || fontSize <= 0 || color.a == 0)
        return;
    if (noted('T', {text, align}, x, y, w, h, fontSize, color.r, color.g, color.b, color.a, bold))
        return;

    // Render at the output resolution so text stays sharp when the canvas is scaled up.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const float scale = std::max(0.01f, std::min(scaleX, scaleY));
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));

    const bool multiLine = text.find('\n') != std::string_view::npos;
    RenderedText& rendered =
        res_->renderedText(renderer_, TextLook{text, pixelSize, bold, color, multiLine ? align : ""}, log_);
    if (rendered.texture == nullptr)
        return;

    float tw = rendered.width / scale;
    float th = rendered.height / scale;
    if (tw > w && tw > 0) {
        th *= w / tw;
        tw = w;
    }
    const float tx = align == "left" ? x : align == "right" ? x + w - tw : x + (w - tw) / 2;
    const float ty = y + (h - th) / 2;

    // A soft dark shadow, two layers one and two pixels down-right.
    const auto shadowAlpha = static_cast<unsigned char>(color.a * 0.35f);
    const Color shadow{0, 0, 0, shadowAlpha};
    drawTexture(rendered.texture, tx + 1, ty + 1, tw, th, 0.0, shadow);
    drawTexture(rendered.texture, tx + 2, ty + 2, tw, th, 0.0, shadow);
    drawTexture(rendered.texture, tx, ty, tw, th, 0.0, Color{255, 255, 255, color.a});
}

void SceneRenderer::drawTexture(SDL_Texture* texture, float x, float y, float w, float h, double degrees,
                                Color tint)
{
    if (w <= 0 || h <= 0 || tint.a == 0)
        return;
    SDL_Texture* source = texture != nullptr ? texture : res_->white;
    const SDL_FRect dst{x, y, w, h};
    if (source == nullptr) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, tint.a);
    if (degrees == 0.0)
        SDL_RenderCopyF(renderer_, source, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, source, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
}

const SceneRenderer::Picture& SceneRenderer::picture(std::string_view name)
{
    if (auto found = res_->pictures.find(name); found != res_->pictures.end())
        return found->second;
    const std::string owned(name);
    Picture& loaded = res_->pictures[owned];
    DecodedPicture decoded = ahead_ ? ahead_->takePicture(owned) : decodePicture(assetsDir_, owned);
    if (decoded.pixels != nullptr) {
        loaded.texture = SDL_CreateTextureFromSurface(renderer_, decoded.pixels);
        if (loaded.texture == nullptr)
            decoded.error = SDL_GetError();
        loaded.opaque = decoded.opaque;
        // Only the software renderer stretches our copies, from 32-bit pixels.
        if (res_->software && loaded.texture != nullptr)
            std::swap(loaded.pixels, decoded.rgba);
    }
    discardPicture(decoded);
    if (loaded.texture != nullptr) {
        prepareForBlending(loaded.texture);
    } else if (filesArriving_) {
        // Perhaps not here yet: drawn as its rectangle and looked for again next time.
        static const Picture notYet;
        res_->pictures.erase(owned);
        return notYet;
    } else {
        log_.warning("picture " + owned + " not loaded (" + decoded.error + "); drawing its rectangle");
    }
    return loaded;
}

namespace {
// Past `limit` entries, a cache drops those the current frame did not use,
// with their textures.
template <class Cache>
void forgetUnused(Cache& cache, std::size_t limit, std::uint64_t frame)
{
    if (cache.size() <= limit)
        return;
    std::erase_if(cache, [frame](auto& entry) {
        if (entry.second.lastUsed == frame)
            return false;
        if (entry.second.texture != nullptr)
            SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}
}  // namespace

void SceneRenderer::forgetUnusedCaches()
{
    forgetUnused(res_->texts, kTextCacheLimit, res_->frame);
    forgetUnused(res_->scaled, kScaledCacheLimit, res_->frame);
}

}  // namespace cs
