#pragma once

#include <string>

namespace cs {

// What the device around the game offers beyond a window: the clipboard
// everywhere; in a browser page, also the vibration motor and adding the
// game to the home screen (web/page/index.html does those). Only declared
// here; sdl/SdlHostPage.cpp gives SDL's and the page's answers.
namespace HostPage {

// Whether a buzz can be felt here (a phone's browser; not a desktop).
bool canVibrate();
void vibrate(int milliseconds);

// Whether an install button makes sense: a browser that can add the page to
// the home screen (its own prompt, or Safari's steps), not installed yet,
// and the player has not said no.
bool canInstall();
// The browser's install prompt, or Safari's "Share, then Add to Home Screen" steps.
void install();

// Whether the player can see the game's files (a desktop: yes; a browser
// page's folder is out of their reach).
bool hasFiles();

// Whether every picture and sound file is here. A browser page brings the
// menu's own first, then the levels' art and sounds once the menu shows,
// then the music; a desktop has them all from the start.
bool allFilesHere();
// Whether all but the music is: a level can start then, its music once it comes.
bool levelFilesHere();
// Says on the page that what the player asked for waits for those files;
// the page takes the line away when they are here.
void sayWaitingForFiles();

// Puts text on the clipboard; false when it could not.
bool copyText(const std::string& text);
// The clipboard's text; in a browser, whatever the player pastes into the
// page's box ("" when they cancel).
std::string pasteText(const std::string& prompt);

// Offers a played run to others: `text` and a replay `code`. In a browser
// page the system's share sheet where there is one, otherwise the
// clipboard, each with a link to the page that watches the code; on a
// desktop the clipboard, the text and then the code.
enum class Shared { Sheet, Clipboard, Nowhere };
Shared share(const std::string& text, const std::string& code);

}  // namespace HostPage
}  // namespace cs
