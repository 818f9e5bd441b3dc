#include "platform/core/SceneAssets.h"

#include <algorithm>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"

namespace cs {

namespace {

void addOnce(std::vector<std::string>& names, const std::string& name)
{
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

void collect(const GameObject& object, SceneAssets& out)
{
    for (const Camera* camera : object.getAll<Camera>())
        addOnce(out.pictures, camera->backdrop);
    for (const Sprite* sprite : object.getAll<Sprite>())
        addOnce(out.pictures, sprite->picture);
    for (const Image* image : object.getAll<Image>())
        addOnce(out.pictures, image->picture);
    for (const Button* button : object.getAll<Button>())
        addOnce(out.pictures, button->picture);
    for (const SoundSource* source : object.getAll<SoundSource>())
        addOnce(out.clips, source->clip);
    for (const auto& child : object.children())
        collect(*child, out);
}

}  // namespace

SceneAssets SceneAssets::of(const GameObject* root)
{
    SceneAssets assets;
    if (root != nullptr)
        collect(*root, assets);
    return assets;
}

}  // namespace cs
