/*
 * Turns game controller events into flags on an InputSnapshot. Each poll() drains the controller
 * events from SDL's queue and passes them to plugged(), unplugged() or pressed(). The list of
 * instance ids ties these together: plugged() adds to it, unplugged() removes from it and the
 * destructor closes what is left. If the controller system did not start, poll() returns at once
 * and the snapshot stays as it was.
 */
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace cs {

SdlGamepads::SdlGamepads(Log& log) : log_(log)
{
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_)
        log_.debug(std::string("no gamepads: ") + SDL_GetError());
}

SdlGamepads::~SdlGamepads()
{
    for (int id : pads_)
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id))
            SDL_GameControllerClose(pad);
    // Comes after the pads are closed, and only undoes a start that succeeded, since SDL counts
    // the starts of each subsystem.
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::poll(InputSnapshot& snap)
{
    if (!started_)
        return;
    // SDL_PeepEvents does not gather new events itself, so without this it would see only what is
    // already queued.
    SDL_PumpEvents();
    // The joystick and controller events are one block of SDL's event
    // types; the joystick ones say the same again, rawer.
    SDL_Event events[32];
    int got = 0;
    // Takes up to 32 events at a time until none are left: 40 waiting come as 32, then 8, then 0,
    // which ends the loop, as an error (-1) does. Events outside this range stay queued.
    while ((got = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) > 0) {
        for (int i = 0; i < got; ++i) {
            const SDL_Event& e = events[i];
            // When a pad is added, which is a device index; when one is removed, it is an instance
            // id. The two must not be mixed.
            if (e.type == SDL_CONTROLLERDEVICEADDED)
                plugged(e.cdevice.which);
            else if (e.type == SDL_CONTROLLERDEVICEREMOVED)
                unplugged(e.cdevice.which, snap);
            else if (e.type == SDL_CONTROLLERBUTTONDOWN)
                pressed(e.cbutton.button, snap);
        }
    }
}

void SdlGamepads::plugged(int deviceIndex)
{
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        log_.debug(std::string("a gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (std::find(pads_.begin(), pads_.end(), id) != pads_.end())
        return;  // SDL reports the pads present at the start twice at times
    pads_.push_back(id);
    const char* name = SDL_GameControllerName(pad);
    log_.debug(std::string("gamepad connected: ") + (name != nullptr ? name : "(no name)"));
}

void SdlGamepads::unplugged(int instanceId, InputSnapshot& snap)
{
    const auto it = std::find(pads_.begin(), pads_.end(), instanceId);
    // A pad that was never listed is not reported as unplugged.
    if (it == pads_.end())
        return;
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId))
        SDL_GameControllerClose(pad);
    pads_.erase(it);
    snap.padUnplugged = true;
    log_.debug("gamepad unplugged");
}

void SdlGamepads::pressed(int button, InputSnapshot& snap)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        snap.padA = true;
        break;
    case SDL_CONTROLLER_BUTTON_B:
        snap.back = true;
        break;
    case SDL_CONTROLLER_BUTTON_START:
        snap.pauseKey = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        snap.up = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        snap.down = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        snap.left = true;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        snap.right = true;
        break;
    default:
        break;
    }
}

}  // namespace cs
