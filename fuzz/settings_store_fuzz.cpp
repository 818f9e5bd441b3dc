// libFuzzer target: the bytes are the player's settings.db as found on disk.
// Each input gets a private folder; a store is opened on the file, a key is
// read and written, the store is closed, and the folder goes with everything
// in it (a file the store moved aside included).
//
// Whatever the file holds, a value just written must read back: the store may
// refuse the file, but it never loses what the game hands it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fault(const std::string& what)
{
    std::fprintf(stderr, "settings store fuzz: %s\n", what.c_str());
    std::abort();
}

fs::path makePrivateFolder()
{
    std::string pattern = (fs::temp_directory_path() / "cratestack-store-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        fault("cannot make a folder from " + pattern);
    return pattern;
}

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        fault("cannot write " + path.string());
}

void useStore(const fs::path& file)
{
    cs::SettingsStore store(file.string());
    const std::string key = "TotalCoins";
    const int before = store.getInt(key);
    const int written = before == 7 ? 8 : 7;
    store.setInt(key, written);
    if (const int after = store.getInt(key); after != written)
        fault("wrote " + std::to_string(written) + ", read back " + std::to_string(after));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path folder = makePrivateFolder();
    const fs::path file = folder / "settings.db";
    writeFile(file, data, size);
    useStore(file);
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec)
        fault("cannot remove " + folder.string() + ": " + ec.message());
    return 0;
}
