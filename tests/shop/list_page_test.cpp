/*
 * Builds a small scene by hand and checks what hiding and showing a page does to the drawing and
 * tapping of the objects under it. The page is marked hidden before the scene is adopted, so the
 * first checks see a page that starts hidden without a call to Hide; Show and Hide then follow on
 * the same page.
 */
#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "shop/ListPage.h"

namespace cs::test {
namespace {

class ListPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt.log().setEcho(false);
        auto root = std::make_unique<GameObject>("Scene");
        GameObject& page = root->addChild("Page");
        page.add<Image>();
        GameObject& card = page.addChild("Card");
        card.setLocalPosition({100.0f, 100.0f, 0.0f});
        card.add<Button>();
        GameObject& label = card.addChild("Label");
        // Inactive from the start, so the test can tell enabling a component from activating its
        // object: Show must do the first and leave the second alone.
        label.setActive(false);
        label.add<Text>();
        root->addChild("Outside").add<Text>();
        page.add<ListPage>().shown = false;
        rt.adoptScene("Test", std::move(root));
    }

    ListPage& page() { return *rt.find("Page")->get<ListPage>(); }
    Button& button() { return *rt.find("Page/Card")->get<Button>(); }

    Runtime rt;
};

TEST_F(ListPageTest, AHiddenPageDrawsNothingAndTakesNoTapsButKeepsEveryActiveFlag)
{
    EXPECT_FALSE(rt.find("Page")->get<Image>()->enabled());
    EXPECT_FALSE(button().enabled());
    EXPECT_FALSE(rt.find("Page/Card/Label")->get<Text>()->enabled());
    EXPECT_TRUE(rt.find("Outside")->get<Text>()->enabled());
    // Hiding works on the components' enabled state, so the card still counts as visible while its
    // button takes no taps.
    EXPECT_TRUE(rt.find("Page/Card")->isVisible());
    EXPECT_FALSE(rt.find("Page/Card/Label")->activeSelf());
    EXPECT_EQ(rt.buttonAt({100.0f, 100.0f}), nullptr);
    EXPECT_FALSE(rt.clickButton(button()));

    page().Show();
    EXPECT_TRUE(button().enabled());
    EXPECT_TRUE(rt.find("Page/Card/Label")->get<Text>()->enabled());
    EXPECT_FALSE(rt.find("Page/Card/Label")->activeSelf());
    EXPECT_EQ(rt.buttonAt({100.0f, 100.0f}), &button());

    page().Hide();
    EXPECT_EQ(rt.buttonAt({100.0f, 100.0f}), nullptr);
}

}  // namespace
}  // namespace cs::test
