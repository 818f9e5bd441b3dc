#include "app/SaveFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/store/FolderLock.h"

namespace cs {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabase = "settings.db";

std::string inFolder(const std::string& dir, const std::string& name) { return (fs::path(dir) / name).string(); }

// The folder and each missing one above it, readable by the player alone
// (0700, as the player's own data folder is), whatever the umask.
void createPrivateFolders(const fs::path& dir, std::error_code& ec)
{
    fs::path made;
    for (const fs::path& part : fs::absolute(dir, ec)) {
        made /= part;
        if (ec || fs::exists(made, ec))
            continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            ec = std::error_code(errno, std::generic_category());
    }
}

}  // namespace

std::string SaveFolder::databaseIn(const std::string& dir) { return inFolder(dir, kDatabase); }

std::vector<std::string> SaveFolder::filesIn(const std::string& dir)
{
    const std::string database = databaseIn(dir);
    return {database, database + "-wal", database + "-shm", database + "-journal", inFolder(dir, FolderLock::kFileName)};
}

std::string SaveFolder::make(const std::string& dir)
{
    std::error_code ec;
    createPrivateFolders(dir, ec);
    if (ec || !fs::is_directory(dir))
        return "cannot use '" + dir + "' as the data folder: " + (ec ? ec.message() : "not a folder");
    return "";
}

// A FIFO named settings.db hung the start for ever; a folder or a device is
// no save either.
std::string SaveFolder::notAPlainFile(const std::string& dir)
{
    const std::string database = databaseIn(dir);
    for (const std::string& path : {database, database + "-wal", database + "-journal"}) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (!fs::exists(status) || fs::is_regular_file(status))
            continue;
        const char* what = fs::is_fifo(status)        ? "a FIFO"
                           : fs::is_directory(status) ? "a folder"
                           : fs::is_socket(status)    ? "a socket"
                                                      : "a device or other special file";
        return "the saved progress '" + path + "' is " + what +
               ", not a regular file; move it away or give another --data-dir";
    }
    return "";
}

}  // namespace cs
