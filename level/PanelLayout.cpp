#include "level/PanelLayout.h"

#include "platform/core/GameObject.h"

namespace cs {

std::string PanelLayout::validate() const
{
    return perColumn > 0 ? "" : "field 'perColumn': a column holds at least one child";
}

void PanelLayout::update()
{
    const auto& children = owner()->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto row = static_cast<float>(static_cast<int>(i) % perColumn);
        const auto column = static_cast<float>(static_cast<int>(i) / perColumn);
        const Vec3 at{first.x + rowStep.x * row + columnStep.x * column,
                      first.y + rowStep.y * row + columnStep.y * column, 0.0f};
        if (children[i]->localPosition() != at)
            children[i]->setLocalPosition(at);
    }
}

}  // namespace cs
