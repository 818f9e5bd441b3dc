#pragma once

#include <string>
#include <system_error>

namespace cs {

// The save file and its write-ahead log as the last run left them, ready to
// be moved aside when they turn out not to be our database (or the log not
// the file's own). SQLite folds a leftover log into the file when it closes,
// so a file with a log is copied before SQLite sees it: whatever is moved
// aside is this copy, the player's bytes untouched.
class OriginalSave {
public:
    // `path` "" is a store kept in memory: nothing to copy or move.
    explicit OriginalSave(const std::string& path);
    ~OriginalSave();
    OriginalSave(const OriginalSave&) = delete;
    OriginalSave& operator=(const OriginalSave&) = delete;

    // Moves the original file and log to `path`.<label>-<timestamp> and clears
    // the way for a fresh file; returns the new name, or "" with `why`.
    std::string moveAside(const std::string& label, std::string& why);
    // Sets the log aside (with a copy of the file it came beside, when there
    // is one) and leaves the file in place, to be opened without it.
    std::string moveLogAside(const std::string& label, std::string& why);

private:
    void removeStaleCopies();
    bool moveCopyTo(const std::string& target, std::error_code& ec);
    std::string settle(const std::string& target, const std::error_code& ec, std::string& why);
    void discard();

    std::string path_;
    std::string copy_;
};

}  // namespace cs
