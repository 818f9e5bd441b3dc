#include "platform/core/ButtonFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

namespace {

// Buttons whose centres are this close in height sit in one row.
constexpr float kRowTolerance = 12.0f;

Vec2 centreOf(const Button& b)
{
    const Vec3 p = b.owner()->position();
    return {p.x, p.y};
}

// Still one the focus may rest on (whether something now covers it waits
// for the scene to change).
bool usable(const Button* b)
{
    return b != nullptr && b->isActiveAndEnabled() && b->interactable;
}

bool walks(const InputSnapshot& in)
{
    return in.up || in.down || in.left || in.right || in.next || in.previous;
}

// Rows of the buttons (already in reading order): the first index of each row.
std::vector<std::size_t> rowStarts(const std::vector<Button*>& order)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (i == 0 || centreOf(*order[i]).y - centreOf(*order[starts.back()]).y > kRowTolerance)
            starts.push_back(i);
    return starts;
}

}  // namespace

std::vector<Button*> ButtonFocus::reachable(const Runtime& runtime)
{
    // Every button that a tap could reach, in tree (drawing) order.
    std::vector<Button*> tappable;
    for (Button* b : runtime.buttonsInTreeOrder())
        if (b->enabled() && b->interactable && b->owner()->isVisible())
            tappable.push_back(b);
    std::vector<Button*> order;
    for (std::size_t i = 0; i < tappable.size(); ++i) {
        Button* b = tappable[i];
        if (!b->focusable || !b->hasAction())
            continue;
        const Vec2 c = centreOf(*b);
        const bool covered = std::any_of(tappable.begin() + static_cast<long>(i) + 1, tappable.end(),
                                         [&](const Button* over) { return over->contains(c); });
        if (!covered)
            order.push_back(b);
    }
    // Top to bottom; within a row (centres a few pixels apart) left to right.
    std::sort(order.begin(), order.end(), [](const Button* a, const Button* b) {
        const Vec2 ca = centreOf(*a);
        const Vec2 cb = centreOf(*b);
        return ca.y < cb.y || (ca.y == cb.y && ca.x < cb.x);
    });
    const std::vector<std::size_t> starts = rowStarts(order);
    for (std::size_t r = 0; r < starts.size(); ++r) {
        const auto end = r + 1 < starts.size() ? order.begin() + static_cast<long>(starts[r + 1]) : order.end();
        std::stable_sort(order.begin() + static_cast<long>(starts[r]), end,
                         [](const Button* a, const Button* b) { return centreOf(*a).x < centreOf(*b).x; });
    }
    return order;
}

void ButtonFocus::read(Input& input, const Runtime& runtime)
{
    const InputSnapshot& keys = input.snapshot();
    const bool pressing = keys.confirm || keys.padA;
    // Whoever plays with keys or a pad (Space and A drop crates too) sees
    // the ring, also on the end panel that comes up; the mouse and touch hide it.
    const bool wasShown = ringShown_;
    if (input.pointedThisFrame())
        ringShown_ = false;
    else if (walks(keys) || pressing || keys.back || keys.pauseKey || input.pointerWentDownAnywhere())
        ringShown_ = true;
    // Walking the list costs a look at every button: only when a key asks, or
    // while the ring shows and the scene has changed (a panel opened, a
    // button went) or the focused button stopped being usable.
    if (!walks(keys) && !pressing && (!ringShown_ || (runtime.sceneVersion() == seenVersion_ && usable(focused_.get()))))
        return;
    seenVersion_ = runtime.sceneVersion();
    const std::vector<Button*> order = reachable(runtime);
    if (std::find(order.begin(), order.end(), focused_.get()) == order.end())
        focused_ = Handle<Button>(order.empty() ? nullptr : order.front());
    // A key while the ring was hidden only shows where the focus is.
    if (walks(keys) && wasShown && focused_)
        focused_ = Handle<Button>(stepFrom(order, keys));
    if (!pressing)
        return;
    if (Button* b = focused_.get()) {
        press_ = Handle<Button>(b);
        input.takeConfirm();
    } else if (keys.padA) {
        input.addPlacelessTap();  // no button here: A drops the crate
    }
}

Button* ButtonFocus::stepFrom(const std::vector<Button*>& order, const InputSnapshot& keys) const
{
    const std::size_t count = order.size();
    const std::size_t at = static_cast<std::size_t>(std::find(order.begin(), order.end(), focused_.get()) - order.begin());
    if (keys.next || keys.right)
        return order[(at + 1) % count];
    if (keys.previous || keys.left)
        return order[(at + count - 1) % count];
    // Up and down go to the row above or below (round at the ends), to its
    // button nearest in x.
    const std::vector<std::size_t> starts = rowStarts(order);
    const std::size_t rows = starts.size();
    std::size_t row = 0;
    while (row + 1 < rows && starts[row + 1] <= at)
        ++row;
    const std::size_t target = keys.down ? (row + 1) % rows : (row + rows - 1) % rows;
    const std::size_t begin = starts[target];
    const std::size_t end = target + 1 < rows ? starts[target + 1] : count;
    const float x = centreOf(*order[at]).x;
    std::size_t best = begin;
    for (std::size_t i = begin; i < end; ++i)
        if (std::fabs(centreOf(*order[i]).x - x) < std::fabs(centreOf(*order[best]).x - x))
            best = i;
    return order[best];
}

Button* ButtonFocus::takePress()
{
    Button* b = press_.get();
    press_.reset();
    return b;
}

Button* ButtonFocus::ringOn() const
{
    Button* b = focused_.get();
    return ringShown_ && usable(b) ? b : nullptr;
}

}  // namespace cs
