#include "level/PanelLayout.h"

#include "platform/core/GameObject.h"

namespace cs {

std::string PanelLayout::validate() const
{
    return perColumn > 0 ? "" : "field 'perColumn': a column holds at least one child";
}

void PanelLayout::update() { arrange(); }

void PanelLayout::arrange()
{
    // A destroyed child stays until the end of the frame; it keeps no place,
    // or the newest child would be pushed on into the next column.
    int placed = 0;
    for (const auto& child : owner()->children()) {
        if (child->isDestroyed())
            continue;
        const auto row = static_cast<float>(placed % perColumn);
        const auto column = static_cast<float>(placed / perColumn);
        ++placed;
        const Vec3 at{first.x + rowStep.x * row + columnStep.x * column,
                      first.y + rowStep.y * row + columnStep.y * column, 0.0f};
        if (child->localPosition() != at)
            child->setLocalPosition(at);
    }
}

}  // namespace cs
