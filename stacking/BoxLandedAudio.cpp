/*
 * Lets only contacts with objects tagged "Box" through, then plays its own object's sound, if
 * there is one.
 */
#include "stacking/BoxLandedAudio.h"

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"

namespace cs {

void BoxLandedAudio::onContact(GameObject& other)
{
    if (other.tag() != "Box")
        return;
    if (auto* thud = owner()->get<SoundSource>())
        thud->play();
}

}  // namespace cs
