#include <gtest/gtest.h>

#include "level/PanelLayout.h"
#include "platform/core/Runtime.h"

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

}  // namespace
}  // namespace cs::test
