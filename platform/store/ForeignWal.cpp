#include "platform/store/ForeignWal.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace cs {

namespace {

constexpr std::uint32_t kWalMagicLittle = 0x377f0682;
constexpr std::uint32_t kWalMagicBig = 0x377f0683;
constexpr std::uint32_t kWalVersion = 3007000;
constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kSaltAt = 16;  // salt-1, salt-2: eight bytes
// The wal-index starts with two copies of a 48-byte header (native byte
// order); its copy of the log's salt is at byte 32 of each.
constexpr std::size_t kIndexHeaderBytes = 48;
constexpr std::size_t kIndexSaltAt = 32;
constexpr std::size_t kIndexIsInitAt = 12;
constexpr std::size_t kIndexFramesAt = 16;  // how many frames of the log the index covers

template <std::size_t N>
bool readStart(const std::string& path, std::array<unsigned char, N>& out)
{
    std::ifstream in(path, std::ios::binary);
    return in.read(reinterpret_cast<char*>(out.data()), N) && in.gcount() == static_cast<std::streamsize>(N);
}

std::uint32_t bigEndian32(const unsigned char* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// The page size in the database header (bytes 16-17; 1 stands for 65536), 0 if unknown.
std::uint32_t databasePageSize(const std::string& dbPath)
{
    std::array<unsigned char, 100> header{};
    if (!readStart(dbPath, header) || std::memcmp(header.data(), "SQLite format 3", 16) != 0)
        return 0;
    const std::uint32_t size = std::uint32_t{header[16]} << 8 | header[17];
    return size == 1 ? 65536 : size;
}

}  // namespace

std::string whyWalIsForeign(const std::string& dbPath)
{
    std::ifstream probe(dbPath + "-wal", std::ios::binary | std::ios::ate);
    if (!probe || probe.tellg() <= 0)
        return "";
    std::array<unsigned char, kWalHeaderBytes> wal{};
    if (!readStart(dbPath + "-wal", wal))
        return "it is too short for a write-ahead log";
    const std::uint32_t magic = bigEndian32(wal.data());
    if ((magic != kWalMagicLittle && magic != kWalMagicBig) || bigEndian32(wal.data() + 4) != kWalVersion)
        return "it is not a write-ahead log";
    const std::uint32_t dbPage = databasePageSize(dbPath);
    if (dbPage == 0)
        return "";  // no database to compare with: opening it decides
    if (const std::uint32_t walPage = bigEndian32(wal.data() + 8); walPage != dbPage)
        return "its pages are " + std::to_string(walPage) + " bytes, the database's " + std::to_string(dbPage);

    std::array<unsigned char, 2 * kIndexHeaderBytes> index{};
    std::uint32_t version = 0;
    if (readStart(dbPath + "-shm", index))
        std::memcpy(&version, index.data(), sizeof version);
    const bool indexValid = version == kWalVersion && index[kIndexIsInitAt] == 1 &&
                            std::memcmp(index.data(), index.data() + kIndexHeaderBytes, kIndexHeaderBytes) == 0;
    if (!indexValid)
        return "no index of this database names its salt";
    std::uint32_t framesIndexed = 0;
    std::memcpy(&framesIndexed, index.data() + kIndexFramesAt, sizeof framesIndexed);
    // SQLite draws a log's salt when it writes the log's first frame and tells
    // the index at the commit: a game stopped in its first write since the log
    // (re)started leaves an index of no frames and naming another salt.
    if (framesIndexed == 0)
        return "";
    if (std::memcmp(index.data() + kIndexSaltAt, wal.data() + kSaltAt, 8) != 0)
        return "its salt is not the one this database's index names";
    return "";
}

}  // namespace cs
