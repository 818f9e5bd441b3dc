#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Lays out the children of its object in columns, like a layout group: the
// first child at `first`, each next one `rowStep` further, and after
// `perColumn` of them a new column `columnStep` aside. Offsets are from the
// object's own position, in the units of its children (canvas pixels for UI).
class PanelLayout final : public Described<PanelLayout, Behaviour> {
public:
    Vec2 first{0.0f, 0.0f};
    Vec2 rowStep{0.0f, -30.0f};
    Vec2 columnStep{30.0f, 0.0f};
    int perColumn = 10;

    void update() override;
    // Puts the children in place now; children on their way out are skipped.
    void arrange();

    static void describe(Describe<PanelLayout>& d)
    {
        d.name("PanelLayout")
            .field("first", &PanelLayout::first)
            .field("rowStep", &PanelLayout::rowStep)
            .field("columnStep", &PanelLayout::columnStep)
            .field("perColumn", &PanelLayout::perColumn);
    }

    std::string validate() const override;
};

}  // namespace cs
