#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// A one-line message on the screen for a couple of seconds: "Not enough
// coins", "The video could not be shown". A newer message replaces the one shown.
class Notice : public Described<Notice, Behaviour> {
public:
    Handle<GameObject> Panel;  // shown with the message, hidden after it
    Handle<Text> Label;
    float shownFor = 2.0f;     // seconds

    void start() override;
    void update() override;
    std::string validate() const override;

    void show(const std::string& message);
    bool isShown() const;
    const std::string& message() const { return message_; }

    static void describe(Describe<Notice>& d)
    {
        d.name("Notice").field("Panel", &Notice::Panel).field("Label", &Notice::Label).field("shownFor",
                                                                                              &Notice::shownFor);
    }

private:
    std::string message_;
    float left_ = 0.0f;
};

}  // namespace cs
