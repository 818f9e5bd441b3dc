/*
 * Turns JSON text into an AdConfig by strict checks that stop at the first fault. The reading
 * functions throw ConfigError through fail, with a message that says what is wrong, and loadText
 * catches it and puts the file label in front. load adds reading the file from disk, and
 * openNetwork adds the choice of what to run when that fails.
 */
#include "platform/data/AdConfigLoader.h"

#include <cmath>
#include <stdexcept>

#include "platform/adnet/AdNetwork.h"
#include "platform/core/Runtime.h"
#include "platform/data/JsonReader.h"

namespace cs {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 1024u * 1024u;
// This limit and the next are also spelled out in readPlacement's messages, so both places must
// change together.
constexpr double kMaxReadyAfter = 3600.0;
constexpr double kMaxVideoSeconds = 600.0;

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& fault) { throw ConfigError(fault); }

// Refuses a misspelt optional key, which would otherwise be passed over and leave its default in
// force. For example, 'second' in a placement is reported with the list kind, readyAfter, outcome,
// seconds.
void onlyKeys(const Json& object, std::initializer_list<const char*> allowed, const std::string& where)
{
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        std::string names;
        for (const char* a : allowed) {
            known = known || key == a;
            names += (names.empty() ? "" : ", ") + std::string(a);
        }
        if (!known)
            fail(where + ": unknown key '" + key + "' (expected " + names + ")");
    }
}

std::string readGameId(const Json& doc)
{
    auto it = doc.find("gameId");
    if (it == doc.end())
        fail("missing \"gameId\", the seven-digit game identifier");
    // The value must be text: 3876543 without quotes is refused. dump is used for the message
    // because the value may be of another type.
    if (!it->is_string() || !isGameIdentifier(it->get<std::string>()))
        fail("the game identifier " + it->dump() + " is not a seven-digit decimal string");
    return it->get<std::string>();
}

AdKind readKind(const Json& entry, const std::string& where)
{
    auto it = entry.find("kind");
    if (it == entry.end())
        fail(where + ": missing \"kind\" (video, banner or rewarded)");
    // A value that is not a string becomes its JSON text, such as 5, which matches no kind and
    // ends in the fault below.
    const std::string kind = it->is_string() ? it->get<std::string>() : it->dump();
    if (kind == "video")
        return AdKind::Video;
    if (kind == "banner")
        return AdKind::Banner;
    if (kind == "rewarded")
        return AdKind::Rewarded;
    fail(where + ": kind " + it->dump() + " is not video, banner or rewarded");
}

// A number of seconds within [low, high], or above low when low itself is not allowed.
double readSeconds(const Json& entry, const char* key, double low, double high, bool lowAllowed,
                   const std::string& range, const std::string& where)
{
    const Json& v = entry.at(key);
    // A value that is not a number becomes NaN, so the finite test covers it as well. With low 0
    // not allowed, 0 fails and 0.5 passes.
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    if (!std::isfinite(d) || d < low || d > high || (!lowAllowed && d == low))
        fail(where + ": " + key + " " + v.dump() + " is not " + range);
    return d;
}

ShowResult readOutcome(const Json& entry, AdKind kind, const std::string& where)
{
    auto it = entry.find("outcome");
    // An absent outcome means finished, while one that is present but unknown is a fault.
    if (it == entry.end())
        return ShowResult::Finished;
    const auto result = it->is_string() ? showResultNamed(it->get<std::string>()) : std::nullopt;
    if (!result)
        fail(where + ": outcome " + it->dump() + " is not finished, skipped or failed");
    if (kind == AdKind::Banner && *result == ShowResult::Skipped)
        fail(where + ": a banner cannot be skipped (outcome finished or failed)");
    return *result;
}

AdPlacementConfig readPlacement(const std::string& id, const Json& entry)
{
    const std::string where = "placement '" + id + "'";
    if (!entry.is_object())
        fail(where + ": expected an object with kind, readyAfter, outcome and seconds");
    onlyKeys(entry, {"kind", "readyAfter", "outcome", "seconds"}, where);
    AdPlacementConfig p;
    p.id = id;
    p.kind = readKind(entry, where);
    if (entry.contains("readyAfter"))
        p.readyAfter = readSeconds(entry, "readyAfter", 0.0, kMaxReadyAfter, true, "0 to 3600 seconds", where);
    p.outcome = readOutcome(entry, p.kind, where);
    // Rewarded placements count as videos here, so they too must give seconds.
    const bool isVideo = p.kind != AdKind::Banner;
    if (isVideo && !entry.contains("seconds"))
        fail(where + ": a video needs \"seconds\", its length");
    if (!isVideo && entry.contains("seconds"))
        fail(where + ": a banner has no length (\"seconds\")");
    if (isVideo)
        p.seconds =
            readSeconds(entry, "seconds", 0.0, kMaxVideoSeconds, false, "more than 0 and at most 600 seconds", where);
    return p;
}

AdConfig readDocument(const std::string& text)
{
    Json doc;
    try {
        doc = JsonReader::parse(text);
    } catch (const JsonError& e) {
        // Changed to a ConfigError because loadText catches no other type.
        fail(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object())
        fail("expected an object {\"gameId\": ..., \"placements\": {...}}");
    onlyKeys(doc, {"gameId", "placements"}, "top level");
    AdConfig config;
    config.gameId = readGameId(doc);
    // Without placements the config is still valid and its list stays empty.
    if (auto it = doc.find("placements"); it != doc.end()) {
        if (!it->is_object())
            fail("\"placements\": expected an object of placements by name");
        for (const auto& [id, entry] : it->items())
            config.placements.push_back(readPlacement(id, entry));
    }
    return config;
}

}  // namespace

std::string AdConfigLoader::load(const std::string& path, AdConfig& out)
{
    std::string text;
    // The fault from readFile is returned as it is; the label is added only to faults found in the
    // text.
    if (std::string fault = JsonReader::readFile(path, kMaxFileBytes, text); !fault.empty())
        return fault;
    return loadText(text, path, out);
}

std::string AdConfigLoader::loadText(const std::string& text, const std::string& fileLabel, AdConfig& out)
{
    try {
        // readDocument returns a whole config or throws, so a ConfigError leaves out as it was.
        out = readDocument(text);
        return "";
    } catch (const ConfigError& e) {
        return fileLabel + ": " + e.what();
    }
}

std::unique_ptr<AdNetwork> AdConfigLoader::openNetwork(Runtime& runtime, const std::string& path)
{
    AdConfig config;
    if (std::string fault = load(path, config); !fault.empty()) {
        runtime.log().warning(fault + "; the game runs without ads");
        // The caller gets a network in both cases, so it has no null pointer to handle.
        return std::make_unique<AdNetwork>(runtime);
    }
    return std::make_unique<AdNetwork>(runtime, std::move(config));
}

}  // namespace cs
