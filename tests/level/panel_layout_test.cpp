#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameClasses.h"
#include "app/WatchBanner.h"
#include "level/PanelLayout.h"
#include "platform/base/Canvas.h"
#include "platform/base/Paths.h"
#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneCatalog.h"
#include "platform/data/SceneLoader.h"
#include "tests/scenarios/ShippedScenes.h"

namespace cs::test {
namespace {

TEST(PanelLayoutTest, ChildrenFillAColumnFirstToLastThenTheNextColumn)
{
    Runtime rt;
    rt.log().setEcho(false);
    auto root = std::make_unique<GameObject>("Scene");
    GameObject& panel = root->addChild("Panel");
    panel.setPosition({500.0f, 800.0f, 0.0f});
    auto& layout = panel.add<PanelLayout>();
    layout.first = {0.0f, 10.0f};
    layout.rowStep = {0.0f, -20.0f};
    layout.columnStep = {-25.0f, 0.0f};
    layout.perColumn = 3;
    rt.adoptScene("Hud", std::move(root));

    GameObject icon("Icon");
    for (int i = 0; i < 7; ++i)
        rt.instantiate(icon, rt.find("Panel"));
    rt.frame(1.0f / 60.0f);

    struct Where {
        float x, y;
    };
    const Where expected[] = {{500, 810}, {500, 790}, {500, 770}, {475, 810}, {475, 790}, {475, 770}, {450, 810}};
    const auto& icons = rt.find("Panel")->children();
    ASSERT_EQ(icons.size(), 7u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(icons[i]->position().x, expected[i].x);
        EXPECT_FLOAT_EQ(icons[i]->position().y, expected[i].y);
    }
}

TEST(PanelLayoutTest, AnEmptyColumnIsRefusedAsBadLevelData)
{
    PanelLayout layout;
    layout.perColumn = 0;
    EXPECT_NE(layout.validate(), "");
    layout.perColumn = 1;
    EXPECT_EQ(layout.validate(), "");
}

// Every panel of every shipped scene, as its file has it: no button covers
// another. A panel is the canvas itself (its own buttons) and each object on
// the canvas with everything under it, shown or not: end panels are hidden
// at load and shown later. Buttons switched off in the file (a crate's equip
// button, which takes the place of its buy button) are left out, and so is a
// panel's backdrop: a button as large as the canvas that does nothing, there
// only to keep taps from the screen beneath.
struct PlacedButton {
    std::string path;
    float left, top, right, bottom;
};

void collectButtons(const GameObject& o, const std::string& path, std::vector<PlacedButton>& out)
{
    const Button* b = o.get<Button>();
    const bool backdrop = b != nullptr && b->onClick.empty() && b->size.x >= kCanvasWidth && b->size.y >= kCanvasHeight;
    if (b != nullptr && !backdrop) {
        const Vec3 c = o.position();
        out.push_back({path, c.x - b->size.x / 2, c.y - b->size.y / 2, c.x + b->size.x / 2, c.y + b->size.y / 2});
    }
    for (const auto& child : o.children())
        if (child->activeSelf())
            collectButtons(*child, path + "/" + child->name(), out);
}

std::vector<std::string> overlapsIn(const std::vector<PlacedButton>& buttons)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const PlacedButton& a = buttons[i];
            const PlacedButton& b = buttons[j];
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                out.push_back(a.path + " and " + b.path);
        }
    return out;
}

TEST(PanelLayoutTest, NoButtonCoversAnotherOnAnyPanelOfAnyShippedScene)
{
    registerGameClasses();
    Runtime rt;
    rt.log().setEcho(false);
    const std::string data = findDataDir();
    ASSERT_EQ(SceneLoader::loadTemplates((std::filesystem::path(data) / "templates.json").string(), rt.templates()),
              "");
    SceneCatalog catalog(data);
    ASSERT_GE(catalog.names().size(), 14u);
    int panels = 0;
    for (const std::string& name : catalog.names()) {
        LoadedScene scene;
        ASSERT_EQ(SceneLoader::loadScene(*catalog.pathOf(name), rt.templates(), scene), "") << name;
        const GameObject* canvas = scene.objects->child("Canvas");
        ASSERT_NE(canvas, nullptr) << name;
        std::vector<PlacedButton> onCanvas;
        for (const auto& panel : canvas->children()) {
            const std::string path = name + ":Canvas/" + panel->name();
            if (panel->get<Button>() != nullptr) {
                collectButtons(*panel, path, onCanvas);
                continue;
            }
            std::vector<PlacedButton> inPanel;
            collectButtons(*panel, path, inPanel);
            ++panels;
            for (const std::string& overlap : overlapsIn(inPanel))
                ADD_FAILURE() << "buttons overlap: " << overlap;
        }
        for (const std::string& overlap : overlapsIn(onCanvas))
            ADD_FAILURE() << "buttons overlap: " << overlap;
    }
    EXPECT_GE(panels, 30) << "the menu, the shop's pages and each level's HUD and two end panels";
}

// ---------------------------------------------------------------- shipped screens, element by element

struct Box {
    std::string path;
    float left, top, right, bottom;
};

bool overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The box of each picture, button and label under `o`, as the file has them
// (shown or not), switched-off objects left out.
void collectBoxes(const GameObject& o, const std::string& path, std::vector<Box>& out)
{
    auto add = [&](Vec2 size) {
        const Vec3 c = o.position();
        out.push_back({path, c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2});
    };
    if (const auto* b = o.get<Button>())
        add(b->size);
    else if (const auto* i = o.get<Image>())
        add(i->size);
    if (const auto* t = o.get<Text>())
        add(t->size);
    for (const auto& child : o.children())
        if (child->activeSelf())
            collectBoxes(*child, path + "/" + child->name(), out);
}

// The shipped screens as their files lay them out.
using ShippedScreens = ShippedScenes;

// A notice ("Not enough coins", "The video could not be shown") shows while
// the player looks at the screen beneath it: it sits in free space, clear of
// every card, button and label of the screen (in the shop, of both pages).
// Panels that open over the whole screen are left out: the notice is not
// shown over them.
struct NoticeCase {
    const char* scene;
    std::vector<std::string> panelsOver;  // top-level objects drawn over the screen
    std::vector<std::string> givesWay;    // hidden whenever the notice shows (the shop's unequip line)
    const char* mustSee;                  // part of a path the check must have looked at
    int atLeast;
};

class NoticeSpace : public ShippedScreens, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeSpace, TheNoticeCoversNothingOfTheScreenBeneath)
{
    const NoticeCase& c = GetParam();
    LoadedScene scene = load(c.scene);
    const GameObject* canvas = scene.objects->child("Canvas");
    ASSERT_NE(canvas, nullptr);
    const GameObject* notice = canvas->child("Notice");
    ASSERT_NE(notice, nullptr);
    const Vec2 size = notice->get<Image>()->size;
    const Vec3 at = notice->position();
    const Box noticeBox{"Notice", at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2};
    std::vector<Box> others;
    for (const auto& child : canvas->children()) {
        const bool over = std::find(c.panelsOver.begin(), c.panelsOver.end(), child->name()) != c.panelsOver.end();
        const bool yields = std::find(c.givesWay.begin(), c.givesWay.end(), child->name()) != c.givesWay.end();
        if (child.get() != notice && !over && !yields)
            collectBoxes(*child, "Canvas/" + child->name(), others);
    }
    int seen = 0;
    for (const Box& other : others) {
        seen += other.path.find(c.mustSee) != std::string::npos ? 1 : 0;
        EXPECT_FALSE(overlap(noticeBox, other)) << c.scene << ": the notice covers " << other.path;
    }
    EXPECT_GE(seen, c.atLeast) << "what the notice must keep clear of was looked at";
}

INSTANTIATE_TEST_SUITE_P(ShippedScreens, NoticeSpace,
                         ::testing::Values(NoticeCase{"Shop", {}, {"UnequipHint"}, "/Crate", 13},
                                           NoticeCase{"Mainmenu", {"Levels", "Settings", "SaveCode", "Watch", "Quit"}, {}, "Canvas/Play", 1}),
                         [](const auto& param) { return std::string(param.param.scene); });

// The HUD's labels keep inside the screen whatever they show: a label's text
// shrinks to its box, so a box that ends short of the edges keeps four digits
// (an endless tower past 1000) off them.
// A panel that opens over another one (the settings over the pause screen,
// the save code over the menu's settings) hides it whole: no button, picture
// or label of the one beneath sticks out around it, where it would look as if
// it could still be pressed.
TEST_F(ShippedScreens, APanelOverAnotherHidesItWhole)
{
    struct Pair {
        const char* beneath;
        const char* over;
    };
    std::map<std::string, int> checked;
    for (const std::string& name : catalog.names()) {
        LoadedScene scene = load(name);
        const GameObject* canvas = scene.objects->child("Canvas");
        for (const Pair p : {Pair{"Pause", "Settings"}, Pair{"Settings", "SaveCode"}}) {
            const GameObject* beneath = canvas ? canvas->child(p.beneath) : nullptr;
            const GameObject* over = canvas ? canvas->child(p.over) : nullptr;
            if (beneath == nullptr || over == nullptr || over->child("Backing") == nullptr)
                continue;
            const GameObject& backing = *over->child("Backing");
            const Vec2 size = backing.get<Image>()->size;
            const Vec3 c = backing.position();
            std::vector<Box> boxes;
            for (const auto& child : beneath->children())
                if (child->name() != "Dim")
                    collectBoxes(*child, name + ":Canvas/" + p.beneath + "/" + child->name(), boxes);
            for (const Box& b : boxes) {
                ++checked[p.over];
                EXPECT_TRUE(b.left >= c.x - size.x / 2 && b.right <= c.x + size.x / 2 && b.top >= c.y - size.y / 2 &&
                            b.bottom <= c.y + size.y / 2)
                    << b.path << " shows around " << p.over;
            }
        }
    }
    EXPECT_GT(checked["Settings"], 100) << "the pause screen of every level";
    EXPECT_GT(checked["SaveCode"], 10) << "the menu's settings";
}

// The panel picture lets a little through: every panel that opens over a
// screen (one with a dimmer) has a solid fill drawn under it, covering all
// of it but a thin rim, so no crate, button or "+3" of the screen beneath
// shows through its middle; and the fill's square corners stay inside the
// picture's rounded ones, where they would poke out of a large panel.
TEST_F(ShippedScreens, EveryPanelOverAScreenIsSolidWhereItsPictureLetsThrough)
{
    constexpr float kRim = 16.0f;
    SDL_Surface* loaded = IMG_Load((std::filesystem::path(findAssetsDir()) / "panel.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // The picture's alpha where a point of a panel w x h falls, stretched as drawn.
    auto alphaAt = [&](float x, float y, Vec2 panel) {
        const int px = std::clamp(static_cast<int>(x / panel.x * static_cast<float>(picture->w)), 0, picture->w - 1);
        const int py = std::clamp(static_cast<int>(y / panel.y * static_cast<float>(picture->h)), 0, picture->h - 1);
        return static_cast<int>(static_cast<const std::uint8_t*>(picture->pixels)[py * picture->pitch + px * 4 + 3]);
    };
    int panels = 0;
    for (const std::string& name : catalog.names()) {
        LoadedScene scene = load(name);
        const GameObject* canvas = scene.objects->child("Canvas");
        if (canvas == nullptr)
            continue;
        for (const auto& panel : canvas->children()) {
            const GameObject* backing = panel->child("Backing");
            if (panel->child("Dim") == nullptr || backing == nullptr)
                continue;
            ++panels;
            SCOPED_TRACE(name + ":Canvas/" + panel->name());
            const GameObject* fill = panel->child("Fill");
            if (fill == nullptr) {
                ADD_FAILURE() << "no solid fill under the panel";
                continue;
            }
            const Image& solid = *fill->get<Image>();
            const Vec2 outer = backing->get<Image>()->size;
            EXPECT_TRUE(solid.picture.empty());
            EXPECT_EQ(solid.color.a, 255);
            EXPECT_GE(solid.size.x, outer.x - 2 * kRim);
            EXPECT_GE(solid.size.y, outer.y - 2 * kRim);
            EXPECT_EQ(fill->position().x, backing->position().x);
            EXPECT_EQ(fill->position().y, backing->position().y);
            const float insetX = (outer.x - solid.size.x) / 2;
            const float insetY = (outer.y - solid.size.y) / 2;
            for (const auto& [x, y] : {std::pair{insetX, insetY}, std::pair{outer.x - insetX, outer.y - insetY}})
                EXPECT_GE(alphaAt(x, y, outer), 128) << "the fill's corner pokes out of the picture's";
            const auto& order = panel->children();
            const auto at = [&](const GameObject* o) {
                return std::find_if(order.begin(), order.end(), [o](const auto& c) { return c.get() == o; });
            };
            EXPECT_LT(at(fill), at(backing)) << "the fill is drawn under the picture";
        }
    }
    EXPECT_GT(panels, 40) << "the end panels of every level and the menus' panels";
    SDL_FreeSurface(picture);
}

// A saved fall is watched under the strip at the canvas's foot ("The saved
// fall   hold to fast-forward"): the fall's panel, its caption and buttons,
// keep above it, so the strip covers none of them and a tap on a button is
// the button's.
TEST_F(ShippedScreens, TheFallsPanelKeepsAboveTheWatchStrip)
{
    const float stripTop = static_cast<float>(kCanvasHeight) - WatchBanner::kStripHeight;
    int panels = 0;
    for (const std::string& name : catalog.names()) {
        LoadedScene scene = load(name);
        const GameObject* canvas = scene.objects->child("Canvas");
        const GameObject* fall = canvas ? canvas->child("FallWatch") : nullptr;
        if (fall == nullptr)
            continue;
        ++panels;
        std::vector<Box> boxes;
        collectBoxes(*fall, name + ":Canvas/FallWatch", boxes);
        ASSERT_GE(boxes.size(), 4u) << name << ": the panel, its caption and its two buttons";
        for (const Box& b : boxes)
            EXPECT_LE(b.bottom, stripTop) << b.path << " reaches under the strip";
    }
    EXPECT_GE(panels, 13) << "every level, the bonus round, Endless and the daily";
}

TEST_F(ShippedScreens, EveryHudLabelsBoxEndsInsideTheScreen)
{
    constexpr float kMargin = 4.0f;
    int labels = 0;
    for (const std::string& name : catalog.names()) {
        LoadedScene scene = load(name);
        const GameObject* hud = scene.objects->child("Canvas") ? scene.objects->child("Canvas")->child("HUD") : nullptr;
        if (hud == nullptr)
            continue;
        std::vector<Box> boxes;
        collectBoxes(*hud, name + ":Canvas/HUD", boxes);
        for (const Box& b : boxes) {
            ++labels;
            EXPECT_GE(b.left, kMargin) << b.path;
            EXPECT_LE(b.right, kCanvasWidth - kMargin) << b.path;
            EXPECT_GE(b.top, 0.0f) << b.path;
        }
    }
    EXPECT_GT(labels, 50) << "the HUD of every level";
}

// The menu's own buttons, labels and pill, and the little tower they stand
// around: no two boxes meet, shown or not, so a button or label that comes
// later (the Endless button and its best, once Level10 is reached) finds its
// room free. The panels that open over the menu are left out.
std::optional<Box> ownBox(const GameObject& o, const std::string& path)
{
    Vec2 size{0.0f, 0.0f};
    if (const auto* b = o.get<Button>())
        size = b->size;
    else if (const auto* i = o.get<Image>())
        size = i->size;
    else if (const auto* t = o.get<Text>())
        size = t->size;
    else
        return std::nullopt;
    const Vec3 c = o.position();
    return Box{path, c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
}

TEST_F(ShippedScreens, TheMenusControlsLabelsAndLittleTowerStandClearOfEachOther)
{
    LoadedScene scene = load("Mainmenu");
    const GameObject* canvas = scene.objects->child("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<Box> boxes;
    for (const auto& child : canvas->children()) {
        const std::string path = "Canvas/" + child->name();
        if (auto box = ownBox(*child, path)) {
            boxes.push_back(*box);
        } else if (child->activeSelf()) {
            // A group shown at load (the little tower): each of its parts.
            for (const auto& part : child->children())
                if (auto partBox = ownBox(*part, path + "/" + part->name()))
                    boxes.push_back(*partBox);
        }
    }
    ASSERT_GT(boxes.size(), 15u);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i], boxes[j])) << boxes[i].path << " and " << boxes[j].path;
}

}  // namespace
}  // namespace cs::test
