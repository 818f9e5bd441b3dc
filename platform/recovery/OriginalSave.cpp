#include "platform/recovery/OriginalSave.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>

namespace cs {

namespace {

namespace fs = std::filesystem;

std::string timestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// The name `path` is moved aside to: `path`.<label>-<timestamp>, with a
// number after it when that is taken.
std::string freeAsideName(const std::string& path, const std::string& label)
{
    const std::string base = path + "." + label + "-" + timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

void removeLogFiles(const std::string& path)
{
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        fs::remove(path + suffix, ec);
}

}  // namespace

OriginalSave::OriginalSave(const std::string& path) : path_(path)
{
    if (path.empty())
        return;  // kept in memory
    removeStaleCopies();
    std::error_code ec;
    if (!fs::exists(path, ec) || !fs::exists(path + "-wal", ec) || fs::file_size(path + "-wal", ec) == 0)
        return;  // without a log, the file is not changed before it is moved
    copy_ = path + ".opening-" + std::to_string(::getpid());
    for (const char* suffix : {"", "-wal"})
        if (!ec)
            fs::copy_file(path + suffix, copy_ + suffix, fs::copy_options::overwrite_existing, ec);
    if (ec)
        discard();  // a full disk or a read-only folder: the log alone can still be renamed
}

OriginalSave::~OriginalSave() { discard(); }

std::string OriginalSave::moveAside(const std::string& label, std::string& why)
{
    const std::string target = freeAsideName(path_, label);
    std::error_code ec;
    if (copy_.empty()) {
        fs::rename(path_, target, ec);
        if (!ec && fs::exists(path_ + "-wal", ec))
            fs::rename(path_ + "-wal", target + "-wal", ec);
    } else if (moveCopyTo(target, ec)) {
        fs::remove(path_, ec);
    }
    return settle(target, ec, why);
}

std::string OriginalSave::moveLogAside(const std::string& label, std::string& why)
{
    const std::string target = freeAsideName(path_, label);
    std::error_code ec;
    if (copy_.empty())
        fs::rename(path_ + "-wal", target + "-wal", ec);
    else
        moveCopyTo(target, ec);
    return settle(target, ec, why);
}

// Left by a game killed while it opened; one game per folder, so never in use.
void OriginalSave::removeStaleCopies()
{
    const fs::path file(path_);
    std::error_code ec;
    const std::string prefix = file.filename().string() + ".opening-";
    for (const auto& entry : fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            fs::remove(entry.path(), ec);
}

// Renames the copy of file and log to `target`; false when it could not.
bool OriginalSave::moveCopyTo(const std::string& target, std::error_code& ec)
{
    fs::rename(copy_ + "-wal", target + "-wal", ec);
    if (!ec)
        fs::rename(copy_, target, ec);
    return !ec;
}

// What every move ends with: the copy is spent and the file's own log files
// go; "" with `why` when the move failed.
std::string OriginalSave::settle(const std::string& target, const std::error_code& ec, std::string& why)
{
    if (ec) {
        why = ec.message();
        return "";
    }
    copy_.clear();
    removeLogFiles(path_);
    return target;
}

void OriginalSave::discard()
{
    std::error_code ec;
    if (!copy_.empty()) {
        fs::remove(copy_, ec);
        fs::remove(copy_ + "-wal", ec);
    }
    copy_.clear();
}

}  // namespace cs
