#include "camera/KeepOutOfHud.h"

#include "platform/core/CanvasPoint.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"

namespace cs {

void KeepOutOfHud::describe(Describe<KeepOutOfHud>& d)
{
    d.name("KeepOutOfHud").companion<Sprite>().field("playTop", &KeepOutOfHud::playTop);
}

void KeepOutOfHud::start() { update(); }

void KeepOutOfHud::update()
{
    Sprite* picture = owner()->get<Sprite>();
    if (picture == nullptr)
        return;
    const bool clear = canvasPointOf(runtime(), owner()->position()).y >= playTop;
    // Only a change is set: a still screen is drawn again for it, not every frame.
    if (picture->enabled() != clear)
        picture->setEnabled(clear);
}

}  // namespace cs
