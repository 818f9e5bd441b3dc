#pragma once

#include <string>
#include <vector>

namespace cs {

// The folder of the player's saved progress, before the store opens on it:
// made, readable by the player alone, and its files checked to be files.
class SaveFolder {
public:
    // The store's database in `dir`.
    static std::string databaseIn(const std::string& dir);
    // Every file the save keeps in `dir` (the database, its journals and
    // the lock): no output flag may write over one.
    static std::vector<std::string> filesIn(const std::string& dir);
    // Makes `dir` and each missing folder above it; "" or why it cannot be
    // the data folder.
    static std::string make(const std::string& dir);
    // "" when each of the database's files in `dir` is a regular file or not
    // there, or what is there instead.
    static std::string notAPlainFile(const std::string& dir);
};

}  // namespace cs
