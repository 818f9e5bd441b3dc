/*
 * Packs stored keys and values into one line of text and reads them back. make sorts the entries,
 * writes them with shared key starts left out, adds four checksum bytes and encodes the whole
 * after the prefix; read undoes these steps in reverse and stops at the first thing that does not
 * fit. Both directions use the same prefix and letter tables, so reordering a table makes existing
 * codes unreadable. replacing only lists the writes; storing them is left to its caller.
 */
#include "level/SaveCode.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>

#include "level/SavedProgress.h"

namespace cs {

namespace {

// The format's version: a code made by a build that lays its values out
// otherwise starts with another one, and is refused rather than misread.
const std::string kPrefix = "CS1-";
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A line's count of letters shared with the key before it, in one letter.
const std::string kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kMaxCodeLength = 20000;  // far past any real save

// Each byte is taken as unsigned, so the sum is the same whether or not the platform's char is
// signed; the multiplication wraps at 32 bits.
std::uint32_t checksum(const std::string& text)  // FNV-1a
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string toBase64(const std::string& bytes)
{
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kLetters[(bits >> count) & 63];
        }
    }
    // Two or four bits left over are filled up with zeros on the right, without "=" padding: the
    // single byte "A" (01000001) gives 010000 and 010000, so "QQ".
    if (count > 0)
        out += kLetters[(bits << (6 - count)) & 63];
    return out;
}

bool fromBase64(const std::string& text, std::string& bytes)
{
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        // The length 64 keeps the string's closing zero out of the search, so a zero byte is
        // refused like other foreign letters.
        const char* at = std::char_traits<char>::find(kLetters, 64, c);
        if (at == nullptr)
            return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(at - kLetters);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 255);
        }
    }
    return true;
}

bool isKey(const std::string& key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Sorted keys share their starts ("BuyCrt1", "BuyCrt10", ...): each line
// gives how many letters it shares with the key before it, then the rest.
std::string lines(const std::map<std::string, int>& values)
{
    // For example, BuyCrt1 = 2 and BuyCrt10 = 1 become "0BuyCrt1=2;70=1;": the second key shares
    // seven letters and adds only its last "0".
    std::string text, previous;
    for (const auto& [key, value] : values) {
        std::size_t shared = 0;
        // Stops at 35 shared letters, the highest count one letter of kDigits can express.
        while (shared < previous.size() && shared < key.size() && shared + 1 < kDigits.size() && previous[shared] == key[shared])
            ++shared;
        text += kDigits[shared];
        text += key.substr(shared) + "=" + std::to_string(value) + ";";
        previous = key;
    }
    return text;
}

}  // namespace

std::string SaveCode::make(const Entries& entries)
{
    // The map puts keys in order, so the same values give the same code whatever order they arrive
    // in.
    std::map<std::string, int> values;
    for (const auto& [key, value] : entries)
        if (value != 0)
            values[key] = value;
    std::string payload = lines(values);
    const std::uint32_t sum = checksum(payload);
    for (int shift = 24; shift >= 0; shift -= 8)
        payload += static_cast<char>((sum >> shift) & 255);
    return kPrefix + toBase64(payload);
}

SaveCode::Reading SaveCode::read(const std::string& pasted)
{
    Reading reading;
    // Pasting often brings spaces or a line break along.
    std::string code;
    for (char c : pasted)
        if (!std::isspace(static_cast<unsigned char>(c)))
            code += c;
    // Clears what was read so far, so a code that fails halfway through its values yields none of
    // them.
    auto refuse = [&](std::string why) {
        reading.entries.clear();
        reading.error = std::move(why);
        return reading;
    };
    if (code.empty())
        return refuse("No save code was given.");
    if (code.size() > kMaxCodeLength)
        return refuse("That is not a Crate Stack save code (it is far too long).");
    // Tested before the full prefix, so that "CS2-..." is reported as another version and
    // unrelated text as no save code.
    if (code.rfind("CS", 0) != 0 || code.find('-') == std::string::npos)
        return refuse("That is not a Crate Stack save code (they start with " + kPrefix + ").");
    if (code.rfind(kPrefix, 0) != 0)
        return refuse("This save code comes from another version of Crate Stack and cannot be read here.");
    std::string payload;
    // Four bytes are the checksum alone: the code of a save without values, which is accepted and
    // gives no entries.
    if (!fromBase64(code.substr(kPrefix.size()), payload) || payload.size() < 4)
        return refuse("This save code is damaged: a letter is missing or wrong.");
    const std::string text = payload.substr(0, payload.size() - 4);
    std::uint32_t sum = 0;
    for (std::size_t i = payload.size() - 4; i < payload.size(); ++i)
        sum = (sum << 8) | static_cast<unsigned char>(payload[i]);
    if (sum != checksum(text))
        return refuse("This save code is damaged: a letter is missing or wrong.");

    std::string previous;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(';', at);
        const std::size_t equals = text.find('=', at);
        if (end == std::string::npos || equals == std::string::npos || equals > end)
            return refuse("This save code is damaged: its values cannot be read.");
        // The count may not exceed the previous key's length; the first line has no key before it,
        // so it must start with "0".
        const std::size_t shared = kDigits.find(text[at]);
        if (shared == std::string::npos || shared > previous.size())
            return refuse("This save code is damaged: its values cannot be read.");
        const std::string key = previous.substr(0, shared) + text.substr(at + 1, equals - at - 1);
        int value = 0;
        const char* first = text.data() + equals + 1;
        const char* last = text.data() + end;
        // from_chars reports a number too large for int, and stop falls short of last when
        // anything follows the digits.
        const auto [stop, problem] = std::from_chars(first, last, value);
        if (!isKey(key) || problem != std::errc() || stop != last || first == last)
            return refuse("This save code is damaged: its values cannot be read.");
        reading.entries.emplace_back(key, value);
        previous = key;
        at = end + 1;
    }
    return reading;
}

int SaveCode::Reading::balance() const
{
    for (const auto& [key, value] : entries)
        if (key == SavedProgress::kTotalCoins)
            return value;
    return 0;
}

int SaveCode::Reading::ownedCrates() const
{
    int owned = 0;
    for (int n = 1; n <= SavedProgress::kShopCrates; ++n)
        for (const auto& [key, value] : entries)
            if (key == SavedProgress::crateKey(n) && value != SavedProgress::NotOwned)
                ++owned;
    return owned;
}

SaveCode::Entries SaveCode::replacing(const Entries& current, const Entries& fromCode)
{
    // Zeros go in first and the code's values over them: a store with A = 5 and B = 2 and a code
    // with B = 3 give A = 0, B = 3.
    std::map<std::string, int> writes;
    for (const auto& entry : current)
        writes[entry.first] = 0;
    for (const auto& [key, value] : fromCode)
        writes[key] = value;
    return {writes.begin(), writes.end()};
}

}  // namespace cs
