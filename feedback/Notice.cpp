/*
 * Keeps a countdown in left_ that show() fills and update() drains, hiding Panel on the frame it
 * runs out.
 */
#include "feedback/Notice.h"

#include "platform/core/GameObject.h"

namespace cs {

std::string Notice::validate() const
{
    // Negating the comparison refuses NaN as well as zero and below.
    if (!(shownFor > 0.0f) || shownFor > 60.0f)
        return "field 'shownFor': expected seconds above 0 and at most 60";
    return "";
}

void Notice::start()
{
    // A show() that came before start() has set left_, and its panel must stay up.
    if (left_ <= 0.0f)
        setActiveOf(Panel, false);
}

void Notice::show(const std::string& message)
{
    message_ = message;
    left_ = shownFor;
    setTextOf(Label, message);
    setActiveOf(Panel, true);
}

bool Notice::isShown() const
{
    const GameObject* panel = Panel.get();
    return left_ > 0.0f && panel != nullptr && panel->isVisible();
}

void Notice::update()
{
    if (left_ <= 0.0f)
        return;
    left_ -= deltaTime();
    if (left_ <= 0.0f)
        setActiveOf(Panel, false);
}

}  // namespace cs
