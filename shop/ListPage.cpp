/*
 * Pushes the page's shown flag down to the drawn and tappable components under its owner, at awake
 * and on each Show or Hide. Controls added later keep their own flags until the next of these
 * calls.
 */
#include "shop/ListPage.h"

#include "platform/core/GameObject.h"

namespace cs {

namespace {

// Covers the object itself and all its descendants; components of other types are left running.
void setDrawnAndTappable(GameObject& object, bool on)
{
    for (const auto& c : object.components())
        if (dynamic_cast<Image*>(c.get()) || dynamic_cast<Text*>(c.get()) || dynamic_cast<Button*>(c.get()))
            c->setEnabled(on);
    for (const auto& child : object.children())
        setDrawnAndTappable(*child, on);
}

}  // namespace

void ListPage::describe(Describe<ListPage>& d)
{
    d.name("ListPage").field("shown", &ListPage::shown).operation("Show", &ListPage::Show).operation("Hide", &ListPage::Hide);
}

void ListPage::awake() { apply(); }

void ListPage::Show()
{
    shown = true;
    apply();
}

void ListPage::Hide()
{
    shown = false;
    apply();
}

void ListPage::apply()
{
    if (GameObject* page = owner())
        setDrawnAndTappable(*page, shown);
}

}  // namespace cs
