// Rebuilds what the disk could hold if the power had gone at each point of a
// game run journaled by power_cut_shim, and checks every such state the way
// the game's next start would meet it.
//
// usage: power_cut_check BASE_DIR JOURNAL SCENARIO [--random N] [--seed S]
//   BASE_DIR  the data folder as it was before the run (all of it on disk for good)
//   SCENARIO  purchase (crate 2 bought for 100 from 500 coins), or any other
//             name for runs whose only rule is the general one below
//   --random  how many random states per cut point (default 4)
//
// Cut points: before the first journaled call, and after each one. At each,
// three models of what survived:
//   strict  only what was synced (files, and for names, the folder);
//   random  each unsynced change survives with p = 1/2, in order;
//   torn    every change survives but the latest write, of which only the
//           first half (whole 512-byte sectors) reached the disk.
// Each state must
//   - pass SQLite's integrity_check, read by plain SQLite;
//   - open in the game's store without a warning or anything moved aside,
//     reading what plain SQLite reads, and still pass after the store closes;
//   - hold a state the game really saved (one a crash of the process at some
//     cut point would leave), not older than what was synced by then;
//   - for a purchase, be whole: stored coins + 100 if crate 2 is owned = 500.
// Prints one summary line and the first failures; exit 0 when none failed.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, long long>;

struct Event {
    char kind = 0;  // C W T S D R U, as the shim writes them
    std::string name, other;
    long long offset = 0, size = 0;
    std::string bytes;
};

std::vector<Event> readJournal(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<Event> events;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Event e;
        fields >> e.kind;
        if (e.kind == 'W') {
            fields >> e.name >> e.offset >> e.size;
            e.bytes.resize(static_cast<size_t>(e.size));
            in.read(e.bytes.data(), e.size);
        } else if (e.kind == 'T') {
            fields >> e.name >> e.size;
        } else if (e.kind == 'R') {
            fields >> e.name >> e.other;
        } else if (e.kind != 'D') {
            fields >> e.name;
        }
        events.push_back(std::move(e));
    }
    return events;
}

struct Change {
    bool write = true;  // else a truncate to `size`
    long long offset = 0, size = 0;
    const std::string* bytes = nullptr;
};

void applyChange(std::string& content, const Change& c)
{
    if (!c.write) {
        content.resize(static_cast<size_t>(c.size), '\0');
        return;
    }
    const size_t end = static_cast<size_t>(c.offset) + static_cast<size_t>(c.size);
    if (content.size() < end)
        content.resize(end, '\0');
    std::memcpy(content.data() + c.offset, c.bytes->data(), static_cast<size_t>(c.size));
}

struct Inode {
    std::string durable;
    std::vector<Change> pending;
};

struct NameChange {
    char kind;  // C, R or U
    std::string name, other;
    int inode = -1;
};

using Names = std::map<std::string, int>;  // file name -> inode
using Files = std::map<std::string, std::string>;

// The disk as the journal so far left it: what is synced, and what is not yet.
class Disk {
public:
    explicit Disk(const fs::path& base)
    {
        for (const auto& entry : fs::directory_iterator(base)) {
            std::ifstream in(entry.path(), std::ios::binary);
            inodes_.push_back({std::string(std::istreambuf_iterator<char>(in), {}), {}});
            live_[entry.path().filename().string()] = durable_[entry.path().filename().string()] =
                static_cast<int>(inodes_.size()) - 1;
        }
    }

    std::string play(const Event& e)
    {
        switch (e.kind) {
        case 'C':
            inodes_.push_back({});
            live_[e.name] = static_cast<int>(inodes_.size()) - 1;
            names_.push_back({'C', e.name, "", live_[e.name]});
            return "";
        case 'W':
        case 'T':
            if (!live_.count(e.name))
                return "a change to '" + e.name + "', which is not there";
            inodes_[live_[e.name]].pending.push_back({e.kind == 'W', e.offset, e.size, &e.bytes});
            lastWrite_ = e.kind == 'W' ? live_[e.name] : lastWrite_;
            lastWriteAt_ = e.kind == 'W' ? static_cast<int>(inodes_[live_[e.name]].pending.size()) - 1 : lastWriteAt_;
            return "";
        case 'S': {
            if (!live_.count(e.name))
                return "a sync of '" + e.name + "', which is not there";
            Inode& inode = inodes_[live_[e.name]];
            for (const Change& c : inode.pending)
                applyChange(inode.durable, c);
            inode.pending.clear();
            if (lastWrite_ == live_[e.name])
                lastWrite_ = -1;
            return "";
        }
        case 'D':
            durable_ = live_;
            names_.clear();
            return "";
        case 'R':
            if (!live_.count(e.name))
                return "a rename of '" + e.name + "', which the journal does not know";
            live_[e.other] = live_[e.name];
            live_.erase(e.name);
            names_.push_back({'R', e.name, e.other, -1});
            return "";
        case 'U':
            live_.erase(e.name);
            names_.push_back({'U', e.name, "", -1});
            return "";
        default:
            return std::string("an unknown journal line '") + e.kind + "'";
        }
    }

    // What a crash of the process alone leaves: everything.
    Files live() const { return filesOf(live_, [](const Inode& i, int) { return everything(i); }); }
    Files strict() const { return filesOf(durable_, [](const Inode& i, int) { return i.durable; }); }

    Files random(std::mt19937& coin) const
    {
        Names names = durable_;
        for (const NameChange& n : names_) {
            if (coin() % 2)
                continue;
            if (n.kind == 'C')
                names[n.name] = n.inode;
            else if (n.kind == 'R' && names.count(n.name))
                names[n.other] = names[n.name], names.erase(n.name);
            else if (n.kind == 'U')
                names.erase(n.name);
        }
        return filesOf(names, [&coin](const Inode& i, int) {
            std::string content = i.durable;
            for (const Change& c : i.pending)
                if (coin() % 2)
                    applyChange(content, c);
            return content;
        });
    }

    // Empty when the latest write is already synced: no torn state to make.
    std::optional<Files> torn() const
    {
        if (lastWrite_ < 0)
            return std::nullopt;
        return filesOf(live_, [this](const Inode& i, int id) {
            std::string content = i.durable;
            for (size_t k = 0; k < i.pending.size(); ++k) {
                Change c = i.pending[k];
                if (id == lastWrite_ && static_cast<int>(k) == lastWriteAt_)
                    c.size = c.size / 2 / 512 * 512;
                applyChange(content, c);
            }
            return content;
        });
    }

private:
    static std::string everything(const Inode& i)
    {
        std::string content = i.durable;
        for (const Change& c : i.pending)
            applyChange(content, c);
        return content;
    }

    template <typename F>
    Files filesOf(const Names& names, F contentOf) const
    {
        Files files;
        for (const auto& [name, id] : names)
            files[name] = contentOf(inodes_[static_cast<size_t>(id)], id);
        return files;
    }

    std::vector<Inode> inodes_;
    Names live_, durable_;
    std::vector<NameChange> names_;  // since the folder was last synced
    int lastWrite_ = -1;             // inode of the latest write while it is unsynced
    int lastWriteAt_ = -1;
};

void writeFiles(const fs::path& dir, const Files& files)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, content] : files)
        std::ofstream(dir / name, std::ios::binary) << content;
}

struct PlainRead {
    std::string integrity;  // "ok" or the first problem
    Values values;
};

std::string text(sqlite3_stmt* s, int column)
{
    const unsigned char* value = sqlite3_column_text(s, column);
    return value ? reinterpret_cast<const char*>(value) : "(null)";
}

PlainRead readPlain(const fs::path& db)
{
    PlainRead out;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out.integrity = std::string("cannot open: ") + sqlite3_errmsg(handle);
        sqlite3_close(handle);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check;", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        out.integrity = text(s, 0);
    else
        out.integrity = sqlite3_errmsg(handle);
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(handle, "SELECT key, value FROM settings;", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            out.values[text(s, 0)] = sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
    sqlite3_close(handle);
    return out;
}

std::string show(const Values& values)
{
    std::string out;
    for (const auto& [key, value] : values)
        out += (out.empty() ? "" : " ") + key + "=" + std::to_string(value);
    return out.empty() ? "(nothing)" : out;
}

struct Tally {
    int states = 0, damaged = 0, setAside = 0, differ = 0, notSaved = 0, halfDone = 0, damagedAfter = 0;
    std::vector<std::string> firstFailures;
    void fail(int& count, const std::string& what)
    {
        ++count;
        if (firstFailures.size() < 12)
            firstFailures.push_back(what);
    }
    int failures() const { return damaged + setAside + differ + notSaved + halfDone + damagedAfter; }
};

class Checker {
public:
    Checker(fs::path work, std::string scenario) : work_(std::move(work)), scenario_(std::move(scenario)) {}

    // The states a crash of the process would leave, cut point by cut point.
    void addSaved(const Files& live)
    {
        writeFiles(work_ / "live", live);
        const PlainRead read = readPlain(work_ / "live" / "settings.db");
        if (saved_.empty() || saved_.back() != read.values)
            saved_.push_back(read.values);
    }

    void check(const Files& files, const std::string& where, Tally& tally, const Values* synced)
    {
        ++tally.states;
        writeFiles(work_ / "plain", files);
        writeFiles(work_ / "game", files);
        const PlainRead plain = readPlain(work_ / "plain" / "settings.db");
        if (plain.integrity != "ok")
            tally.fail(tally.damaged, where + ": plain SQLite finds the save damaged: " + plain.integrity);
        cs::Log log;
        log.setEcho(false);
        Values stored;
        std::string aside;
        {
            cs::SettingsStore store((work_ / "game" / "settings.db").string(), &log);
            for (const auto& [key, value] : store.entries())
                stored[key] = value;
            aside = store.movedAsideTo();
        }
        std::string warning;
        for (const cs::Log::Line& line : log.lines())
            if (line.level == cs::Log::Level::Warning && warning.empty())
                warning = line.text;
        if (plain.integrity == "ok" && (!aside.empty() || !warning.empty()))
            tally.fail(tally.setAside, where + ": the game set aside what plain SQLite reads: " + warning);
        else if (plain.integrity == "ok" && stored != plain.values)
            tally.fail(tally.differ, where + ": the game reads " + show(stored) + ", plain SQLite " + show(plain.values));
        const PlainRead after = readPlain(work_ / "game" / "settings.db");
        if (after.integrity != "ok")
            tally.fail(tally.damagedAfter, where + ": after the game opened it the save is damaged: " + after.integrity);
        if (!savedSince(stored, synced))
            tally.fail(tally.notSaved, where + ": " + show(stored) + " is no state the game saved" +
                                           (synced ? " since " + show(*synced) : std::string()));
        if (scenario_ == "purchase") {
            const long long crate = stored.count("BuyCrt2") ? stored.at("BuyCrt2") : 0;
            const long long coins = stored.count("TotalCoins") ? stored.at("TotalCoins") : 0;
            if (coins + (crate != 0 ? 100 : 0) != 500 || (crate != 0 && crate != 1))
                tally.fail(tally.halfDone, where + ": half a purchase: " + show(stored));
        }
    }

    const std::vector<Values>& saved() const { return saved_; }

private:
    // Whether `values` is a state the game saved, no older than `synced`.
    bool savedSince(const Values& values, const Values* synced) const
    {
        size_t from = 0;
        if (synced) {
            while (from < saved_.size() && saved_[from] != *synced)
                ++from;
            if (from == saved_.size())
                from = 0;  // reported on its own, as the strict state
        }
        for (size_t k = from; k < saved_.size(); ++k)
            if (saved_[k] == values)
                return true;
        return false;
    }

    fs::path work_;
    std::string scenario_;
    std::vector<Values> saved_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: power_cut_check BASE_DIR JOURNAL SCENARIO [--random N] [--seed S]\n");
        return 2;
    }
    const fs::path base = argv[1];
    const std::vector<Event> events = readJournal(argv[2]);
    const std::string scenario = argv[3];
    int randomStates = 4;
    unsigned seed = 1;
    for (int i = 4; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--random") == 0)
            randomStates = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    // Thousands of small files, each opened and synced: in memory (tmpfs) when
    // the system has it, or the disk's syncs take most of the time.
    std::error_code ec;
    const fs::path scratch = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                 ? fs::path("/dev/shm")
                                 : fs::temp_directory_path();
    const fs::path work = scratch / ("cratestack-power-cut-" + std::to_string(::getpid()));

    // First every state a process crash leaves: the states the game saved.
    Checker checker(work, scenario);
    {
        Disk disk(base);
        checker.addSaved(disk.live());
        for (const Event& e : events) {
            if (const std::string problem = disk.play(e); !problem.empty()) {
                std::fprintf(stderr, "power_cut_check: the journal has %s\n", problem.c_str());
                return 2;
            }
            checker.addSaved(disk.live());
        }
    }

    int syncs = 0;
    for (const Event& e : events)
        syncs += e.kind == 'S' ? 1 : 0;
    Tally strict, random, torn;
    std::mt19937 coin(seed);
    Disk disk(base);
    for (size_t cut = 0; cut <= events.size(); ++cut) {
        if (cut > 0)
            disk.play(events[cut - 1]);
        const std::string where = scenario + " cut " + std::to_string(cut) + "/" + std::to_string(events.size());
        const Files synced = disk.strict();
        checker.check(synced, where + " strict", strict, nullptr);
        writeFiles(work / "synced", synced);
        const Values syncedValues = readPlain(work / "synced" / "settings.db").values;
        for (int r = 0; r < randomStates; ++r)
            checker.check(disk.random(coin), where + " random#" + std::to_string(r), random, &syncedValues);
        if (const std::optional<Files> state = disk.torn())
            checker.check(*state, where + " torn", torn, &syncedValues);
    }
    fs::remove_all(work);

    std::printf("power cut, %s: %zu journaled calls (%d syncs), %zu saved states; ", scenario.c_str(), events.size(), syncs,
                checker.saved().size());
    bool failed = false;
    for (auto [name, tally] : {std::pair{"strict", &strict}, std::pair{"random", &random}, std::pair{"torn", &torn}}) {
        std::printf("%s %d states: %d damaged, %d half-done, %d set aside, %d not saved; ", name, tally->states,
                    tally->damaged + tally->damagedAfter, tally->halfDone, tally->setAside + tally->differ,
                    tally->notSaved);
        failed = failed || tally->failures() > 0;
    }
    std::printf("\n");
    for (const Tally* tally : {&strict, &random, &torn})
        for (const std::string& failure : tally->firstFailures)
            std::fprintf(stderr, "  %s\n", failure.c_str());
    if (checker.saved().size() < 2) {
        std::fprintf(stderr, "power_cut_check: the run saved nothing: the cuts tested nothing\n");
        return 1;
    }
    return failed ? 1 : 0;
}
