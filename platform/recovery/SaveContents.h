#pragma once

#include <string>

struct sqlite3;

namespace cs {

// What an open database file is to the game.
enum class SaveCheck {
    Ours,        // our settings table (key TEXT PRIMARY KEY, value) or none yet, nothing else, intact
    NotOurs,     // someone else's tables, a settings table of another shape, damaged pages
    CannotTell,  // the file could not be read to the end (busy, an I/O error)
};

// Looks at every table and page of `db`. A file that is not ours must not be
// written over: the store moves it aside. `why` says what was found, for
// anything but Ours.
SaveCheck checkSaveContents(sqlite3* db, std::string& why);

}  // namespace cs
