// HostPage: SDL's clipboard on the desktop; in a browser, the page's own
// helpers (cratestackPage in web/page/index.html).
#include <SDL.h>

#include "platform/base/HostPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace cs::HostPage {

#ifdef __EMSCRIPTEN__

// Each asks the page, which may not have its helpers (a page of another
// shape): then the answer is no.
bool canVibrate()
{
    // The typeof test comes first because naming an undeclared variable in JavaScript throws; &&
    // then skips the call.
    return EM_ASM_INT({ return typeof cratestackPage !== 'undefined' && cratestackPage.canVibrate() ? 1 : 0; }) != 0;
}

void vibrate(int milliseconds)
{
    EM_ASM({ if (typeof cratestackPage !== 'undefined') cratestackPage.vibrate($0); }, milliseconds);
}

bool canInstall()
{
    return EM_ASM_INT({ return typeof cratestackPage !== 'undefined' && cratestackPage.canInstall() ? 1 : 0; }) != 0;
}

void install()
{
    EM_ASM({ if (typeof cratestackPage !== 'undefined') cratestackPage.install(); });
}

bool hasFiles() { return false; }

bool allFilesHere()
{
    // Here a missing helper object means yes, unlike in canVibrate(): a page that cannot tell
    // about its files must not leave the game waiting for them.
    return EM_ASM_INT({ return typeof cratestackPage === 'undefined' || cratestackPage.allFilesHere() ? 1 : 0; }) != 0;
}

bool levelFilesHere()
{
    return EM_ASM_INT({ return typeof cratestackPage === 'undefined' || cratestackPage.levelFilesHere() ? 1 : 0; }) != 0;
}

void sayWaitingForFiles()
{
    EM_ASM({ if (typeof cratestackPage !== 'undefined') cratestackPage.sayWaitingForFiles(); });
}

bool copyText(const std::string& text)
{
    // The page receives only an address in the game's memory; UTF8ToString makes a JavaScript
    // string of it during the call, while text is still alive.
    return EM_ASM_INT({ return typeof cratestackPage !== 'undefined' && cratestackPage.copyText(UTF8ToString($0)) ? 1 : 0; },
                      text.c_str()) != 0;
}

Shared share(const std::string& text, const std::string& code)
{
    // The page answers with a number: 2 becomes Sheet, 1 becomes Clipboard, and anything else,
    // such as the 0 for a page without helpers, becomes Nowhere.
    const int how = EM_ASM_INT({
        return typeof cratestackPage !== 'undefined' ? cratestackPage.shareRun(UTF8ToString($0), UTF8ToString($1)) : 0;
    }, text.c_str(), code.c_str());
    return how == 2 ? Shared::Sheet : how == 1 ? Shared::Clipboard : Shared::Nowhere;
}

// lengthBytesUTF8 leaves out the closing zero, hence the extra byte: "é1" takes 3 bytes, so 4 are
// allocated. Without helpers the answer is an empty string.
std::string pasteText(const std::string& prompt)
{
    // A copy the page makes with the game's malloc, freed here.
    char* text = reinterpret_cast<char*>(EM_ASM_INT({
        var answer = typeof cratestackPage !== 'undefined' ? cratestackPage.askText(UTF8ToString($0)) : '';
        var bytes = lengthBytesUTF8(answer) + 1;
        var copy = _malloc(bytes);
        stringToUTF8(answer, copy, bytes);
        return copy;
    }, prompt.c_str()));
    // The text is copied into the result before the page's buffer is freed.
    std::string result = text != nullptr ? text : "";
    std::free(text);
    return result;
}

#else

// On the desktop the questions answer no and the actions do nothing, so callers need no platform
// test of their own.
bool canVibrate() { return false; }
void vibrate(int) {}
bool canInstall() { return false; }
void install() {}

bool hasFiles() { return true; }

bool allFilesHere() { return true; }
bool levelFilesHere() { return true; }
void sayWaitingForFiles() {}

// SDL returns 0 on success; before its video system has started the call fails, and the answer is
// false.
bool copyText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

Shared share(const std::string& text, const std::string& code)
{
    // The clipboard holds one text, so the code goes on a line of its own below it; there is no
    // share sheet here.
    return copyText(text + "\n" + code) ? Shared::Clipboard : Shared::Nowhere;
}

std::string pasteText(const std::string&)
{
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    // SDL allocated this text, so it goes back through SDL_free, not std::free as in the browser's
    // version.
    SDL_free(text);
    return result;
}

#endif

}  // namespace cs::HostPage
