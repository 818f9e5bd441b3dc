#pragma once

#include <string>
#include <vector>

#include "platform/base/Vec3.h"

namespace cs {

class GameObject;

// The picture and sound files a tree of objects names (its sprites, images,
// buttons, camera backdrops and sound sources), each once, in tree order, and
// the texts it shows from the start (those of objects active and enabled in
// the tree): what a window gets ready while it opens, before the tree is live.
struct SceneAssets {
    struct Text {
        std::string text;
        int fontSize = 0;
        bool bold = false;
        Color color;
        std::string align;
    };
    std::vector<std::string> pictures;
    std::vector<std::string> clips;
    std::vector<Text> texts;

    static SceneAssets of(const GameObject* root);
};

}  // namespace cs
