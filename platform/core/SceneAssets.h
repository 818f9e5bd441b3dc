#pragma once

#include <string>
#include <vector>

namespace cs {

class GameObject;

// The picture and sound files a tree of objects names (its sprites, images,
// buttons, camera backdrops and sound sources), each once, in tree order:
// what a window gets ready while it opens, before the tree is live.
struct SceneAssets {
    std::vector<std::string> pictures;
    std::vector<std::string> clips;

    static SceneAssets of(const GameObject* root);
};

}  // namespace cs
