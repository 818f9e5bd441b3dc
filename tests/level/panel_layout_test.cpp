#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "level/PanelLayout.h"
#include "platform/base/Canvas.h"
#include "platform/base/Paths.h"
#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneCatalog.h"
#include "platform/data/SceneLoader.h"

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

}  // namespace
}  // namespace cs::test
