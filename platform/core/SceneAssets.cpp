/*
 * Walks a tree of objects depth first from a root and gathers the file names and opening texts
 * found on it. A parent's components are read before its children, and each call passes down
 * whether the objects above are active. File names are taken from hidden objects too, while a text
 * needs the whole chain above it active.
 */
#include "platform/core/SceneAssets.h"

#include <algorithm>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"

namespace cs {

namespace {

void addOnce(std::vector<std::string>& names, const std::string& name)
{
    // The linear search keeps the names in first-seen order, which a sorted set would lose.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

void collect(const GameObject& object, bool shown, SceneAssets& out)
{
    shown = shown && object.activeSelf();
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
    for (const Text* text : object.getAll<Text>())
        if (shown && text->enabled() && !text->text.empty())
            out.texts.push_back({text->text, text->fontSize, text->bold, text->color, text->align});
    for (const auto& child : object.children())
        collect(*child, shown, out);
}

}  // namespace

SceneAssets SceneAssets::of(const GameObject* root)
{
    SceneAssets assets;
    // A null root gives empty lists.
    if (root != nullptr)
        collect(*root, true, assets);
    return assets;
}

}  // namespace cs
