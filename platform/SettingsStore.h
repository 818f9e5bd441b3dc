#pragma once

#include <memory>
#include <string>

namespace cs {

// The player's stored settings: integers by key, 0 when absent. Backed by an
// SQLite database; each write is committed before set() returns.
class SettingsStore {
public:
    // Opens (or creates) the database file; an empty path keeps everything in memory.
    explicit SettingsStore(const std::string& path = "");
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool ok() const;
    const std::string& error() const;  // why opening failed
    const std::string& path() const { return path_; }

    int getInt(const std::string& key) const;
    void setInt(const std::string& key, int value);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace cs
