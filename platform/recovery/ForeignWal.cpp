#include "platform/recovery/ForeignWal.h"

#include <algorithm>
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
    // A power cut can leave a log shorter than its header, or a header of
    // zeros: SQLite reads either as an empty log, and there is nothing in it to keep.
    std::array<unsigned char, kWalHeaderBytes> wal{};
    if (!readStart(dbPath + "-wal", wal) ||
        std::all_of(wal.begin(), wal.end(), [](unsigned char byte) { return byte == 0; }))
        return "";
    const std::uint32_t magic = bigEndian32(wal.data());
    if ((magic != kWalMagicLittle && magic != kWalMagicBig) || bigEndian32(wal.data() + 4) != kWalVersion)
        return "it is not a write-ahead log";
    const std::uint32_t dbPage = databasePageSize(dbPath);
    if (dbPage == 0)
        return "";  // no database to compare with: opening it decides
    if (const std::uint32_t walPage = bigEndian32(wal.data() + 8); walPage != dbPage)
        return "its pages are " + std::to_string(walPage) + " bytes, the database's " + std::to_string(dbPage);
    return "";
}

}  // namespace cs
