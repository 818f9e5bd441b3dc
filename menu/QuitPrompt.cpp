/*
 * Turns each back press on the menu into a single step: close an open panel, or else answer the
 * prompt with No, or else open the prompt. No flag records what is open; the objects' visibility
 * is read at the moment of the press.
 */
#include "menu/QuitPrompt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace cs {

void QuitPrompt::describe(Describe<QuitPrompt>& d)
{
    d.name("QuitPrompt")
        .field("Prompt", &QuitPrompt::Prompt)
        .field("SettingsPanel", &QuitPrompt::SettingsPanel)
        .field("LevelsPanel", &QuitPrompt::LevelsPanel)
        .field("ButtonSFX", &QuitPrompt::ButtonSFX)
        .operation("Ask", &QuitPrompt::Ask)
        .operation("Yes", &QuitPrompt::Yes)
        .operation("No", &QuitPrompt::No);
}

void QuitPrompt::start() { setActiveOf(Prompt, false); }

void QuitPrompt::update()
{
    // closeOpenPanel changes the screen, so it must run only after a back press. When it returns
    // true the press is used up and the prompt is left alone.
    if (!input().backPressed() || closeOpenPanel())
        return;
    const GameObject* prompt = Prompt.get();
    if (prompt != nullptr && prompt->isVisible())
        No();
    else
        Ask();
}

bool QuitPrompt::closeOpenPanel()
{
    // Settings is tried before the level list and only the first visible panel closes, so with
    // both open it takes two presses. An unset handle is skipped.
    for (const Handle<GameObject>* panel : {&SettingsPanel, &LevelsPanel}) {
        if (GameObject* p = panel->get(); p && p->isVisible()) {
            playSoundOf(ButtonSFX);
            p->setActive(false);
            return true;
        }
    }
    return false;
}

void QuitPrompt::Ask()
{
    playSoundOf(ButtonSFX);
    setActiveOf(Prompt, true);
}

void QuitPrompt::Yes()
{
    playSoundOf(ButtonSFX);
    runtime().requestQuit();
}

void QuitPrompt::No()
{
    playSoundOf(ButtonSFX);
    setActiveOf(Prompt, false);
}

}  // namespace cs
