/*
 * Turns a Replay and its report into one word of URL-safe letters, and back. Making a code packs
 * the fields into bytes, puts their length in front and a checksum behind, and spells the result
 * in letters after a readable prefix and version. Reading undoes these layers from the outside in
 * and stops at the first that does not hold. The packed fields carry no labels, so packing and
 * unpacking must visit them in exactly the same order. The caller's run and report change only
 * when the whole code has been accepted.
 */
#include "app/ReplayCode.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cs {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The text reader has a limit of the same value. A lower one here would refuse codes of runs that
// a replay file may hold.
constexpr long kMostFrames = 1000000000L;  // as --frames allows

// ---- the outer wrapping: a checksum and URL-safe letters

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    // Built once, on the first call. Each entry holds what eight shift-and-xor steps do to one
    // byte value, so the loop below can take a whole byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A letter's place in this string is its value, and letterValue() spells out the same order by
// hand, so the two must change together.
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string toLetters(const Bytes& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 4 / 3 + 4);
    // Bits that have been used stay in the upper part and are shifted out in time. At most 12 are
    // waiting at once, and the mask with 63 picks the six wanted.
    std::uint32_t bits = 0;
    int held = 0;
    for (std::uint8_t b : bytes) {
        bits = (bits << 8) | b;
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += kLetters[(bits >> held) & 63];
        }
    }
    // The last bits are filled up with zeros on the right, with no padding letter. The single byte
    // 255 gives 63 and then 48, so "_w".
    if (held > 0)
        out += kLetters[(bits << (6 - held)) & 63];
    return out;
}

int letterValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

// "" and the bytes, or what is wrong; `offset` is where the letters start in the code.
std::string fromLetters(const std::string& text, std::size_t offset, Bytes& out)
{
    // Fewer than eight bits left at the end are dropped, as they are the filling toLetters()
    // added: "_w" gives 12 bits, of which the first eight make 255 and four are left over.
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = letterValue(text[i]);
        // Characters are counted from 1 in the code with its white space already removed.
        if (v < 0)
            return "the replay code is damaged: '" + std::string(1, text[i]) + "' at character " +
                   std::to_string(offset + i + 1) + " is not part of a code";
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    return "";
}

// ---- the record's own packing

class Packer {
public:
    // Seven bits a byte, lowest first, with the high bit set while more follow. Numbers below 128
    // take one byte; 300 becomes 172 and 2.
    void number(std::uint64_t v)
    {
        while (v >= 0x80) {
            bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes_.push_back(static_cast<std::uint8_t>(v));
    }
    // Interleaves the signs so that small negative numbers stay short too: 0, -1, 1, -2 become 0,
    // 1, 2, 3. Cast directly, -1 would take ten bytes.
    void signedNumber(std::int64_t v)
    {
        number((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // The length goes first, so the text may hold any byte and needs no end mark.
    void text(const std::string& s)
    {
        number(s.size());
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    // Stores the float's exact bits, low byte first whatever the machine's own order, so a
    // replayed position or frame length is the very same value.
    void real(float f)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void byte(std::uint8_t b) { bytes_.push_back(b); }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Reads what Packer wrote; the first fault sticks, and every read after it
// gives 0, so the caller checks once at the end (and counts are held to
// what the bytes left could hold, so nothing huge is ever made).
class Unpacker {
public:
    // Keeps only a pointer, so the bytes must outlive the Unpacker.
    Unpacker(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint64_t number()
    {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!have(1))
                return 0;
            const std::uint8_t b = data_[at_++];
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return v;
        }
        // Ten bytes are enough for 64 bits, so a tenth that still promises more is a fault.
        return fail("a number runs on too long");
    }
    std::int64_t signedNumber()
    {
        const std::uint64_t v = number();
        // Undoes the interleaving: 3 gives 1 xor -1, which is -2.
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    // A count of things of at least `eachAtLeast` bytes each.
    std::size_t count(std::size_t eachAtLeast)
    {
        const std::uint64_t n = number();
        // Dividing the bytes left avoids the overflow that multiplying a huge count could cause.
        // With 10 bytes left and 2 for each item, a count of 6 is refused. `eachAtLeast` must not
        // be 0.
        if (n > (size_ - at_) / eachAtLeast)
            return static_cast<std::size_t>(fail("a count is larger than the code could hold"));
        return static_cast<std::size_t>(n);
    }
    std::string text()
    {
        const std::size_t n = count(1);
        // count(1) has made sure that n bytes are there, so the copy below cannot run past the
        // end.
        if (!ok())
            return "";
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    float real()
    {
        if (!have(4))
            return 0.0f;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(data_[at_++]) << (8 * i);
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::uint8_t byte() { return have(1) ? data_[at_++] : 0; }

    // Keeps the first reason and jumps to the end of the data, which is what makes later reads
    // fail as well. It returns 0 so that a reader can hand that straight back.
    std::uint64_t fail(const std::string& why)
    {
        if (error_.empty())
            error_ = why;
        at_ = size_;
        return 0;
    }
    bool ok() const { return error_.empty(); }
    bool atEnd() const { return at_ == size_; }
    std::size_t position() const { return at_; }
    const std::string& error() const { return error_; }

private:
    bool have(std::size_t n)
    {
        // at_ never passes size_, so the subtraction cannot wrap, as adding n to at_ might.
        if (size_ - at_ >= n)
            return true;
        fail("the record ends in the middle");
        return false;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::string error_;
};

// Ads, in one byte: bit 0 the player watches, bits 1-2 the outcome.
const char* const kOutcomes[] = {"", "finished", "skipped", "failed"};

// The outcome is stored as its place in kOutcomes, so reordering that list would change what
// existing codes mean. A watching player with "skipped" gives 1 | 2 << 1, which is 5. Text that is
// not in the list is stored as 0, the empty outcome.
std::uint8_t adsByte(const Replay& run)
{
    std::uint8_t outcome = 0;
    for (std::uint8_t i = 0; i < 4; ++i)
        if (run.adOutcome == kOutcomes[i])
            outcome = i;
    return static_cast<std::uint8_t>((run.playerWatchesAds ? 1 : 0) | (outcome << 1));
}

// An input's flags, one bit each, in this order.
bool InputSnapshot::*const kInputFlags[] = {&InputSnapshot::pressed,  &InputSnapshot::released,
                                            &InputSnapshot::held,     &InputSnapshot::quit,
                                            &InputSnapshot::back,     &InputSnapshot::pauseKey,
                                            &InputSnapshot::confirm,  &InputSnapshot::focusLost,
                                            &InputSnapshot::positionKnown};
// A flag's place in the list is its bit in the code, so a new one belongs at the end. Pressed and
// released at a known position give 1 + 2 + 256 = 259.
constexpr unsigned kInputFlagCount = sizeof kInputFlags / sizeof kInputFlags[0];

void packInputs(const Replay& run, Packer& p)
{
    p.number(run.inputs.size());
    long last = 0;
    for (const auto& [frame, in] : run.inputs) {
        // Stores the gap from the frame before, which is shorter than the frame number: 62 and 300
        // become 62 and 238. The map's rising order and frames starting at 1 keep each gap at 1 or
        // more, as the reader demands.
        p.number(static_cast<std::uint64_t>(frame - last));
        last = frame;
        unsigned flags = 0;
        for (unsigned i = 0; i < kInputFlagCount; ++i)
            flags |= (in.*kInputFlags[i] ? 1u : 0u) << i;
        p.number(flags);
        if (in.positionKnown) {
            p.real(in.position.x);
            p.real(in.position.y);
        }
    }
}

// A browser's frames each last a little more or less than 1/60 s, but they
// take only a few distinct lengths: each is written once, then named by its
// place in that list, together with whether it is for the very next frame.
void packFrameLengths(const Replay& run, Packer& p)
{
    p.number(run.frameSeconds.size());
    std::vector<std::uint32_t> seen;
    long last = 0;
    for (const auto& [frame, seconds] : run.frameSeconds) {
        const long step = frame - last;
        last = frame;
        std::uint32_t bits = 0;
        // Lengths are compared by their bits, so two count as the same only if they replay exactly
        // alike.
        std::memcpy(&bits, &seconds, sizeof bits);
        std::size_t i = 0;
        while (i < seen.size() && seen[i] != bits)
            ++i;
        // One byte for the usual case, the very next frame at a length seen before.
        const std::uint64_t which = i == seen.size() ? 0 : i + 1;
        // The low bit says whether a gap follows, the rest which length it is, with 0 for a new
        // one. If frames 17 and 18 both last 0.0169 s, the first writes 1, then 17, then the four
        // bytes of the float; the second writes just 2.
        p.number(which << 1 | (step == 1 ? 0 : 1));
        if (step != 1)
            p.number(static_cast<std::uint64_t>(step));
        if (i == seen.size()) {
            seen.push_back(bits);
            p.real(seconds);
        }
    }
}

// The fields each version of the packing holds, in order; a later version
// only adds fields at the end, so that the fields of an older code read the same.
Bytes pack(const Replay& run, const std::string& report)
{
    Packer p;
    // The game's version comes first, so that unpack() can refuse a code from another version
    // before it interprets the fields behind it.
    p.text(CS_VERSION);
    p.text(run.scene);
    p.text(run.date);
    p.number(run.seed);
    p.byte(adsByte(run));
    p.number(run.saved.size());
    for (const auto& [key, value] : run.saved) {
        p.text(key);
        p.signedNumber(value);
    }
    // The run's length has to come before the inputs and frame lengths, because their readers
    // check each frame against it.
    p.number(static_cast<std::uint64_t>(run.frames));
    packInputs(run, p);
    packFrameLengths(run, p);
    p.text(report);
    // Version 2: the frame a watch opens at (a fall's look back), 0 for the run's start.
    p.number(run.opensAt < 0 ? 0 : static_cast<std::uint64_t>(run.opensAt) + 1);
    return p.bytes();
}

std::string frameAfter(Unpacker& u, long& frame, long last, long frames)
{
    const std::uint64_t step = u.number();
    // Comparing the gap with the frames left, before adding, also keeps the sum from overflowing.
    // In a run of 1050 frames with the last one at 1000, a gap of 50 passes and 51 does not.
    if (u.ok() && (step < 1 || step > static_cast<std::uint64_t>(frames - last)))
        return "a frame outside the run";
    frame = last + static_cast<long>(step);
    return "";
}

std::string unpackInputs(Unpacker& u, Replay& run)
{
    // An input takes at least two bytes, one for its gap and one for its flags.
    const std::size_t n = u.count(2);
    long frame = 0;
    for (std::size_t i = 0; i < n && u.ok(); ++i) {
        if (std::string err = frameAfter(u, frame, frame, run.frames); !err.empty())
            return err;
        const std::uint64_t flags = u.number();
        // A bit above the known flags is refused, since ignoring it would play the run without
        // something that was recorded.
        if (flags >> kInputFlagCount)
            return "an input of a kind this game does not know";
        InputSnapshot in;
        for (unsigned b = 0; b < kInputFlagCount; ++b)
            in.*kInputFlags[b] = ((flags >> b) & 1) != 0;
        if (in.positionKnown) {
            in.position.x = u.real();
            in.position.y = u.real();
            if (!std::isfinite(in.position.x) || !std::isfinite(in.position.y))
                return "a pointer position that is not a number";
        }
        run.inputs[frame] = in;
    }
    return "";
}

std::string unpackFrameLengths(Unpacker& u, Replay& run)
{
    const std::size_t n = u.count(1);
    std::vector<float> seen;
    long frame = 0;
    for (std::size_t i = 0; i < n && u.ok(); ++i) {
        const std::uint64_t head = u.number();
        const std::uint64_t step = (head & 1) ? u.number() : 1;
        if (u.ok() && (step < 1 || step > static_cast<std::uint64_t>(run.frames - frame)))
            return "a frame outside the run";
        frame += static_cast<long>(step);
        const std::uint64_t which = head >> 1;
        // Place 0 announces a new length and the others count from 1, so a place equal to the
        // number of lengths seen is still valid.
        if (which > seen.size())
            return "a frame length that was never given";
        float seconds = which == 0 ? u.real() : seen[which - 1];
        if (which == 0) {
            // Written as "not inside the range" so that NaN, for which both comparisons are false,
            // is refused too.
            if (!(seconds >= 0.0f && seconds <= 1.0f))
                return "a frame length outside 0 to 1 s";
            seen.push_back(seconds);
        }
        run.frameSeconds[frame] = seconds;
    }
    return "";
}

std::string unpack(Unpacker& u, int codeVersion, Replay& run, std::string& report)
{
    const std::string version = u.text();
    // Any difference in version is refused. The u.ok() here and in later checks lets a record that
    // ends early be reported as such, and not as a wrong value of 0.
    if (u.ok() && version != CS_VERSION)
        return "this replay code was recorded by Crate Stack " + version + " and this is " + CS_VERSION +
               ", whose runs may play differently; it plays nothing";
    run.scene = u.text();
    run.date = u.text();
    run.seed = u.number();
    const std::uint8_t ads = u.byte();
    // The watching player and the outcome use three bits, so anything above them is unknown.
    if (ads >> 3)
        return "the replay code is damaged: ads of a kind this game does not know";
    run.playerWatchesAds = (ads & 1) != 0;
    run.adOutcome = kOutcomes[(ads >> 1) & 3];
    const std::size_t savedCount = u.count(2);
    for (std::size_t i = 0; i < savedCount && u.ok(); ++i) {
        std::string key = u.text();
        const std::int64_t value = u.signedNumber();
        // Checked while still 64 bits wide, because the cast to int would quietly change a value
        // that does not fit.
        if (value < INT32_MIN || value > INT32_MAX)
            return "the replay code is damaged: a saved value out of range";
        run.saved.emplace_back(std::move(key), static_cast<int>(value));
    }
    const std::uint64_t frames = u.number();
    if (u.ok() && (frames < 1 || frames > static_cast<std::uint64_t>(kMostFrames)))
        return "the replay code is damaged: a run of " + std::to_string(frames) + " frames";
    run.frames = static_cast<long>(frames);
    // The order of this list is the order in which pack() writes the two parts.
    for (auto part : {unpackInputs, unpackFrameLengths})
        if (std::string err = part(u, run); !err.empty())
            return "the replay code is damaged: " + err;
    report = u.text();
    // A version 1 code ends with the report, so opensAt keeps its default of -1. From version 2
    // the stored value is one higher than the frame: 0 gives -1 and 41 gives 40.
    if (codeVersion >= 2) {
        const std::uint64_t opensAt = u.number();
        if (u.ok() && opensAt > static_cast<std::uint64_t>(run.frames))
            return "the replay code is damaged: it opens at a frame outside the run";
        run.opensAt = static_cast<long>(opensAt) - 1;
    }
    if (u.ok() && !u.atEnd())
        return "the replay code is damaged: it goes on after the record";
    // A read fault in any field above ends up here. The zeros read after it may already be in
    // `run`, which the caller drops on an error.
    if (!u.ok())
        return "the replay code is damaged: " + u.error();
    if (run.scene.empty())
        return "the replay code is damaged: it names no scene";
    return "";
}

std::string withoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            out += c;
    return out;
}

}  // namespace

std::string ReplayCode::make(const Replay& run, const std::string& report)
{
    const Bytes record = pack(run, report);
    Packer whole;
    // The length in front lets read() tell a code that was cut short from one that was altered. A
    // record of 200 bytes needs two bytes for its length and four for the checksum, 206 in all.
    whole.number(record.size());
    Bytes bytes = whole.bytes();
    bytes.insert(bytes.end(), record.begin(), record.end());
    const std::uint32_t crc = crc32(record.data(), record.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    // The version stands outside the packed bytes as plain digits, so it can be judged before
    // anything is decoded.
    return kPrefix + std::to_string(kVersion) + "." + toLetters(bytes);
}

// Finds the code in pasted text: first as the value after "watch=" in a link, then as a word of
// its own. If neither is found the text comes back whole, and read() can say what is wrong with
// it.
std::string ReplayCode::codeIn(const std::string& text)
{
    const auto endOfWord = [&text](std::size_t from) {
        const std::size_t end = text.find_first_of(" \t\r\n&#", from);
        return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    if (const std::size_t watch = text.find("watch="); watch != std::string::npos)
        return endOfWord(watch + 6);
    const std::string prefix = kPrefix;
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        // The prefix counts only at the start of a word and with a digit right behind it, so the
        // same letters elsewhere in a sentence are passed over.
        const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
        const bool numbered = at + prefix.size() < text.size() && std::isdigit(static_cast<unsigned char>(text[at + prefix.size()]));
        if (startsWord && numbered)
            return endOfWord(at);
    }
    return text;
}

std::string ReplayCode::read(const std::string& codeText, Replay& run, std::string& report)
{
    const std::string code = withoutSpaces(codeText);
    if (code.empty())
        return "the replay code is empty";
    // Tested before decoding, so overlong text costs no further work.
    if (code.size() > kLongestText)
        return "that is far too long for a replay code (" + std::to_string(code.size()) + " letters)";
    const std::string prefix = kPrefix;
    const std::size_t dot = code.find('.');
    const std::string head = code.substr(0, dot);
    // The version must be one to six digits between the prefix and the first dot. The upper limit
    // keeps std::stoi below within the range of int.
    if (code.compare(0, prefix.size(), prefix) != 0 || dot == std::string::npos || head.size() == prefix.size() ||
        head.size() > prefix.size() + 6 || head.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
        return "this is not a Crate Stack replay code (one starts with \"" + prefix + std::to_string(kVersion) + ".\")";
    const int version = std::stoi(head.substr(prefix.size()));
    if (version < kOldestRead || version > kVersion)
        return std::string("this replay code is from ") + (version > kVersion ? "a newer" : "an older") +
               " Crate Stack (code version " + std::to_string(version) + "; this game reads versions " +
               std::to_string(kOldestRead) + " to " + std::to_string(kVersion) + "); it plays nothing";
    Bytes bytes;
    if (std::string err = fromLetters(code.substr(dot + 1), dot + 1, bytes); !err.empty())
        return err;
    Unpacker outer(bytes.data(), bytes.size());
    const std::uint64_t length = outer.number();
    const std::size_t start = outer.position();
    const std::size_t held = bytes.size() - start;
    // Comparing length with held first keeps held - length from wrapping below zero. The four
    // bytes are the checksum behind the record.
    if (!outer.ok() || length > held || held - length < 4)
        return "the replay code is cut short: it holds " + std::to_string(bytes.size()) + " of its " +
               (outer.ok() ? std::to_string(start + length + 4) : std::string("(unknown)")) + " bytes";
    if (held - length > 4)
        return "the replay code is damaged: it goes on after its end";
    const std::uint8_t* record = bytes.data() + start;
    std::uint32_t crc = 0;
    for (int i = 0; i < 4; ++i)
        crc |= static_cast<std::uint32_t>(record[length + i]) << (8 * i);
    // The checksum covers the record alone; the length in front was tested against the byte count
    // above.
    if (crc != crc32(record, length))
        return "the replay code is damaged: its checksum does not match (a letter was changed or lost)";
    Replay decoded;
    std::string decodedReport;
    // Reads directly from `bytes`, which has to stay unchanged until unpack() returns.
    Unpacker u(record, length);
    if (std::string err = unpack(u, version, decoded, decodedReport); !err.empty())
        return err;
    run = std::move(decoded);
    report = std::move(decodedReport);
    return "";
}

}  // namespace cs
