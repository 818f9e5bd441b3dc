// Every label of every shipped screen, as its file has it (shown or not),
// and the texts the game writes into labels later: each fits its box at its
// own size with room on both sides. The renderer shrinks a text that is too
// wide, so a text that does not fit is drawn small and touching its edges.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "platform/base/Paths.h"
#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneCatalog.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/FontFiles.h"
#include "tests/scenarios/ShippedScenes.h"

namespace cs::test {
namespace {

constexpr int kSideMargin = 6;  // canvas pixels of room on each side of a line

class Fonts {
public:
    Fonts() : files_(FontFiles::find(findAssetsDir())) { ready_ = TTF_Init() == 0; }
    ~Fonts()
    {
        for (auto& [key, font] : open_)
            TTF_CloseFont(font);
        if (ready_)
            TTF_Quit();
    }
    bool ready() const { return ready_ && !files_.regular.empty() && !files_.bold.empty(); }

    // Width and height of the text as the renderer lays it out: lines split at '\n'.
    SDL_Point measure(const std::string& text, int size, bool bold)
    {
        TTF_Font* font = fontOf(size, bold);
        SDL_Point out{0, 0};
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            int w = 0;
            int h = 0;
            TTF_SizeUTF8(font, line.c_str(), &w, &h);
            out.x = std::max(out.x, w);
            out.y += TTF_FontLineSkip(font);
        }
        return out;
    }

private:
    TTF_Font* fontOf(int size, bool bold)
    {
        auto found = open_.find({size, bold});
        if (found == open_.end())
            found = open_.emplace(std::make_pair(size, bold), TTF_OpenFont((bold ? files_.bold : files_.regular).c_str(), size))
                        .first;
        return found->second;
    }

    FontFiles files_;
    bool ready_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

// Why the text does not fit the label's box, or "" when it does.
std::string misfit(Fonts& fonts, const Text& label, const std::string& text)
{
    if (text.empty())
        return "";
    const SDL_Point size = fonts.measure(text, label.fontSize, label.bold);
    std::ostringstream why;
    if (static_cast<float>(size.x + 2 * kSideMargin) > label.size.x)
        why << "\"" << text << "\" is " << size.x << " px wide in a box of " << label.size.x << " (" << kSideMargin
            << " px each side)";
    else if (static_cast<float>(size.y) > label.size.y)
        why << "\"" << text << "\" is " << size.y << " px tall in a box of " << label.size.y;
    return why.str();
}

void collectLabels(const GameObject& o, const std::string& path, std::vector<std::pair<std::string, const Text*>>& out)
{
    if (const Text* t = o.get<Text>())
        out.emplace_back(path, t);
    for (const auto& child : o.children())
        collectLabels(*child, path + "/" + child->name(), out);
}

const GameObject* descend(const GameObject& root, const std::string& path)
{
    const GameObject* o = &root;
    std::istringstream parts(path);
    std::string part;
    while (o != nullptr && std::getline(parts, part, '/'))
        o = o->child(part);
    return o;
}

class TextFit : public ShippedScenes {
protected:
    Fonts fonts;
};

TEST_F(TextFit, EveryShippedLabelFitsItsBoxWithRoomOnBothSides)
{
    ASSERT_TRUE(fonts.ready()) << "no font to measure with";
    int labels = 0;
    for (const std::string& name : catalog.names()) {
        LoadedScene scene = load(name);
        std::vector<std::pair<std::string, const Text*>> found;
        collectLabels(*scene.objects, name + ":", found);
        for (const auto& [path, label] : found) {
            ++labels;
            const std::string why = misfit(fonts, *label, label->text);
            EXPECT_EQ(why, "") << path;
        }
    }
    EXPECT_GT(labels, 300) << "every screen's labels";
}

// What the game writes into labels as it runs, in the longest forms it takes.
TEST_F(TextFit, TextsTheGameWritesLaterFitTheirLabelsToo)
{
    ASSERT_TRUE(fonts.ready()) << "no font to measure with";
    struct Case {
        const char* scene;
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"Mainmenu", "Canvas/Continue/Label", "Continue: Level 10"},
        {"Mainmenu", "Canvas/Continue/Label", "Continue: Endless"},
        {"Mainmenu", "Canvas/Notice/Label", "The video could not be shown"},
        {"Shop", "Canvas/Notice/Label", "The video could not be shown"},
        {"Shop", "Canvas/Notice/Label", "Not enough coins"},
        {"Level5", "Canvas/Notice/Label", "The video could not be shown"},
        {"Level1", "Canvas/Settings/Music/Label", "Music: Off"},
        {"Level1", "Canvas/Settings/Sound/Label", "Sound: Off"},
        {"Level1", "Canvas/Settings/Motion/Label", "Reduced motion: Off"},
        {"Level1", "Canvas/Settings/Motion/Label", "Reduced motion: On"},
        {"Mainmenu", "Canvas/RewardedVideo/Label", "Loading\u2026"},
        {"Shop", "Canvas/RewardedVideo/Label", "Loading\u2026"},
        {"Level1", "Canvas/GameOver/RewardedVideo/Label", "Loading\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ":" + c.path);
        LoadedScene scene = load(c.scene);
        const GameObject* o = descend(*scene.objects, c.path);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->get<Text>(), nullptr);
        EXPECT_EQ(misfit(fonts, *o->get<Text>(), c.text), "");
    }
}

}  // namespace
}  // namespace cs::test
