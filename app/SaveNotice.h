#pragma once

#include <string>

#include "platform/render/SceneRenderer.h"

namespace cs {

class Runtime;

// What the player must see about their saved progress, over the game.
class SaveNotice {
public:
    // A strip at the top of the canvas for as long as progress is not
    // reaching the save file, with the reason. Draws nothing while saving works.
    static SceneRenderer::Overlay whileNotSaving(Runtime& runtime);
    // The whole canvas: another game is using the data folder.
    static SceneRenderer::Overlay folderInUse(std::string folder);

    // The strip's text for the store's present trouble; "" while saving works.
    static std::string textFor(Runtime& runtime);
};

}  // namespace cs
