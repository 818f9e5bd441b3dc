#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// One page of a list of controls, such as six crates of the shop. A hidden
// page draws nothing and takes no taps, yet keeps every active flag as it is:
// its pictures, labels and buttons are switched off (their enabled flags), not
// its objects. So code that shows, hides and tests the visibility of the
// controls on it works the same whichever page is on screen.
//
// The page owns the enabled flags of the Image, Text and Button components
// under it; level data leaves them on.
class ListPage : public Described<ListPage, Behaviour> {
public:
    bool shown = true;  // on screen when the scene loads

    void awake() override;
    void Show();
    void Hide();

    static void describe(Describe<ListPage>& d);

private:
    void apply();
};

}  // namespace cs
