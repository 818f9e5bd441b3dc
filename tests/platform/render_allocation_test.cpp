// A frame's draw of a scene that has not changed since the last draw asks the
// heap for nothing: at 60 frames a second every allocation there is churn.
//
// This file replaces the global operator new and delete of the test program
// with plain malloc and free that also count, on this thread, while a
// CountedAllocations is in scope. Outside such a scope they change nothing.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "platform/base/Canvas.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/SceneRenderer.h"

namespace {

thread_local bool countingAllocations = false;
thread_local int allocationsSeen = 0;

void* allocate(std::size_t size)
{
    if (countingAllocations)
        ++allocationsSeen;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using cs::Color;
using cs::GameObject;
using cs::Vec2;
using cs::Vec3;

// Counts the allocations made on this thread while it lives.
class CountedAllocations {
public:
    CountedAllocations()
    {
        allocationsSeen = 0;
        countingAllocations = true;
    }
    ~CountedAllocations() { countingAllocations = false; }
    CountedAllocations(const CountedAllocations&) = delete;
    CountedAllocations& operator=(const CountedAllocations&) = delete;
    int seen() const { return allocationsSeen; }
};

// A scene with something of every kind the renderer draws: a backdrop, world
// sprites in several orders (one tilted, one drawn at a stretched size, one
// plain rectangle, one hidden), and UI images, buttons and texts, some longer
// than a short string holds and one of several lines.
class RenderAllocations : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt.log().setEcho(false);
        assets = fs::temp_directory_path() / ("cs_render_alloc_" + std::to_string(::getpid()));
        fs::create_directories(assets);
        writePicture("sky.png", 8, 8);
        writePicture("crate.png", 16, 16);
        writePicture("button.png", 20, 10);

        auto root = std::make_unique<GameObject>("Scene");
        GameObject& cam = root->addChild("Camera");
        auto& camera = cam.add<cs::Camera>();
        camera.size = 5.0f;
        camera.backdrop = "sky.png";
        for (int i = 0; i < 12; ++i) {
            GameObject& crate = root->addChild("Crate" + std::to_string(i));
            crate.setLocalPosition({-3.0f + 0.5f * static_cast<float>(i), -2.0f + 0.3f * static_cast<float>(i), 0.0f});
            if (i % 3 == 0)
                crate.setAngle(0.4f);
            auto& sprite = crate.add<cs::Sprite>();
            sprite.picture = i % 4 == 0 ? "" : "crate.png";
            sprite.size = {0.9f + 0.05f * static_cast<float>(i), 0.9f};
            sprite.order = (i * 7) % 5;
            if (i == 5)
                crate.setActive(false);
        }
        GameObject& canvas = root->addChild("Canvas");
        GameObject& panel = canvas.addChild("Panel");
        panel.setLocalPosition({270.0f, 300.0f, 0.0f});
        panel.add<cs::Image>().picture = "crate.png";
        auto& score = panel.add<cs::Text>();
        score.text = "Score 123456789 of a long run";
        GameObject& help = canvas.addChild("Help");
        help.setLocalPosition({270.0f, 600.0f, 0.0f});
        auto& lines = help.add<cs::Text>();
        lines.text = "Tap to drop the crate\nStack them as high as you can";
        lines.align = "left";
        lines.size = {500.0f, 120.0f};
        GameObject& play = canvas.addChild("Play");
        play.setLocalPosition({270.0f, 800.0f, 0.0f});
        play.add<cs::Button>().picture = "button.png";
        play.add<cs::Text>().text = "Play";
        GameObject& locked = canvas.addChild("Locked");
        locked.setLocalPosition({270.0f, 900.0f, 0.0f});
        locked.add<cs::Button>().interactable = false;
        rt.adoptScene("Test", std::move(root));

        surface = SDL_CreateRGBSurfaceWithFormat(0, cs::kCanvasWidth, cs::kCanvasHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer, cs::kCanvasWidth, cs::kCanvasHeight);
        scene = std::make_unique<cs::SceneRenderer>(renderer, assets.string(), rt.log());
    }

    void TearDown() override
    {
        scene.reset();
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (surface != nullptr)
            SDL_FreeSurface(surface);
        fs::remove_all(assets);
    }

    void writePicture(const std::string& name, int w, int h)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
        ASSERT_EQ(IMG_SavePNG(s, (assets / name).string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    // Allocations made by one draw, flushed as a frame would be.
    int allocationsOfOneDraw()
    {
        CountedAllocations counted;
        scene->draw(rt);
        SDL_RenderFlush(renderer);
        return counted.seen();
    }

    cs::Runtime rt;
    fs::path assets;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<cs::SceneRenderer> scene;
};

TEST_F(RenderAllocations, TheCounterSeesAnAllocation)
{
    CountedAllocations counted;
    auto made = std::make_unique<int>(7);
    EXPECT_EQ(counted.seen(), 1);
}

TEST_F(RenderAllocations, ADrawOfAnUnchangedSceneAllocatesNothing)
{
    scene->draw(rt);  // pictures load, texts render, lists are made
    SDL_RenderFlush(renderer);
    for (int draw = 2; draw <= 4; ++draw)
        EXPECT_EQ(allocationsOfOneDraw(), 0) << "draw " << draw;
}

TEST_F(RenderAllocations, SoDoOverlaysThatDrawWordsAndPicturesGivenAsLiterals)
{
    scene->addOverlay([](cs::SceneRenderer& r) {
        r.drawRect(0.0f, 0.0f, 540.0f, 90.0f, Color{30, 30, 60, 255});
        r.drawPicture("crate.png", 10.0f, 10.0f, 70.0f, 70.0f);
        r.drawText("A banner longer than any short string", 90.0f, 10.0f, 400.0f, 70.0f, 28, Color{}, true, "left");
        r.drawText(std::to_string(42), 490.0f, 10.0f, 40.0f, 70.0f, 28, Color{});
    });
    scene->draw(rt);
    SDL_RenderFlush(renderer);
    EXPECT_EQ(allocationsOfOneDraw(), 0);
}

TEST_F(RenderAllocations, SoDoesItsFingerprint)
{
    scene->fingerprint(rt);
    scene->draw(rt);
    CountedAllocations counted;
    scene->fingerprint(rt);
    EXPECT_EQ(counted.seen(), 0);
}

TEST_F(RenderAllocations, ADrawAfterAFrameThatMovedThingsAllocatesNothing)
{
    scene->draw(rt);
    SDL_RenderFlush(renderer);
    rt.frame(1.0f / 60.0f);
    scene->draw(rt);  // the frame may have touched what the lists hold
    SDL_RenderFlush(renderer);
    // Objects move, sprites change order, texts keep their words: no new picture.
    rt.find("Crate3")->setPosition({1.0f, 1.0f, 0.0f});
    rt.find("Crate7")->get<cs::Sprite>()->order = -4;
    EXPECT_EQ(allocationsOfOneDraw(), 0);
}

}  // namespace

// The kept lists must follow every change to what is drawn: after each change
// a renderer that has drawn all along would draw what a fresh one draws.
TEST_F(RenderAllocations, KeptListsFollowEveryChangeOfTheScene)
{
    auto drawsLikeAFreshRenderer = [&](const char* after) {
        cs::SceneRenderer fresh(renderer, assets.string(), rt.log());
        EXPECT_EQ(scene->fingerprint(rt), fresh.fingerprint(rt)) << "after " << after;
        scene->draw(rt);
    };
    scene->draw(rt);
    const std::uint64_t untouched = scene->fingerprint(rt);

    GameObject* copy = rt.instantiate(*rt.find("Crate2"));
    copy->setPosition({0.0f, 3.0f, 0.0f});
    drawsLikeAFreshRenderer("a copy is made");
    rt.find("Crate5")->setActive(true);
    drawsLikeAFreshRenderer("a hidden crate is shown");
    rt.find("Crate1")->get<cs::Sprite>()->setEnabled(false);
    drawsLikeAFreshRenderer("a sprite is disabled");
    rt.find("Canvas/Play")->add<cs::Image>().picture = "crate.png";
    drawsLikeAFreshRenderer("an image is added");
    rt.find("Camera")->get<cs::Camera>()->setEnabled(false);
    drawsLikeAFreshRenderer("the camera is disabled");
    rt.find("Camera")->get<cs::Camera>()->setEnabled(true);
    rt.destroy(*rt.find("Crate4"));
    drawsLikeAFreshRenderer("a crate is destroyed");
    rt.frame(1.0f / 60.0f);
    drawsLikeAFreshRenderer("the destroyed crate is gone");
    rt.find("Canvas")->setActive(false);
    drawsLikeAFreshRenderer("the UI is hidden");
    EXPECT_NE(scene->fingerprint(rt), untouched);

    cs::Runtime other;
    other.adoptScene("Other", std::make_unique<GameObject>("Scene"));
    cs::SceneRenderer fresh(renderer, assets.string(), rt.log());
    EXPECT_EQ(scene->fingerprint(other), fresh.fingerprint(other)) << "another runtime";
}
