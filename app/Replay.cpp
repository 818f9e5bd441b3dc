/*
 * Writes a recorded run as lines of plain text and reads such text back. The writing functions
 * each return text and touch no file, so their caller decides when and where it goes. Reading runs
 * from the path through a size-limited load to a line parser, which picks a small reader by the
 * first word of the line. Errors travel as strings, with "" for success, and the first one stops
 * the parse. The caller's Replay is replaced only once the whole text has passed, so a failed read
 * leaves it alone.
 */
#include "app/Replay.h"

#include "level/DailyTower.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace cs {

namespace {

constexpr const char* kMagic = "cratestack-replay";
constexpr float kUsualFrameSeconds = Replay::kUsualFrameSeconds;
constexpr long kMostFrames = 1000000000L;  // as --frames allows

// Shortest text that reads back as the very same float.
std::string floatText(float v)
{
    char buf[32];
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point to_chars; nine
    // significant digits also read back as the very same float.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
#else
    // to_chars writes no terminating zero, so the string is built from the range between buf and
    // end.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
#endif
}

// Succeeds only if the whole word is the number: "12x" stops early at the x and is refused, and a
// value too large for the type comes back as an error in ec. The type of `out` sets the range.
template <class Number>
bool readNumber(const std::string& word, Number& out)
{
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

#ifdef __EMSCRIPTEN__
// Nor floating-point from_chars: strtof, in the C locale the page always has.
template <>
bool readNumber(const std::string& word, float& out)
{
    // strtof would skip leading white space, which from_chars does not accept, so such a word is
    // refused first to keep both builds alike.
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0])))
        return false;
    char* end = nullptr;
    // strtof reports an overflow through errno but does not clear it on success, so an old value
    // left here would make a good number fail.
    errno = 0;
    out = std::strtof(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size();
}
#endif

// Number parsing accepts words such as "inf" and "nan", which have no use as a position or a
// length, hence the second test.
bool readFinite(const std::string& word, float& out) { return readNumber(word, out) && std::isfinite(out); }

// Splits at runs of white space, so no word is ever empty. A blank line gives an empty list, and
// parse() relies on both facts when it looks at w[0][0].
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Reads the lines of one replay into a Replay, remembering where it is for
// the messages. Each line kind has its own small reader.
class ReplayParser {
public:
    // Keeps a reference to `out` and fills it as it goes, so after an error it may hold half a
    // replay. The caller must then throw it away.
    ReplayParser(std::string name, Replay& out) : name_(std::move(name)), out_(out) {}

    std::string parse(const std::string& text)
    {
        // getline splits at LF only, so text with lone CRs would arrive as one line. As a recorded
        // file opens with a # line, the whole of it would pass for a comment and be reported as
        // empty.
        if (text.find('\r') != std::string::npos && text.find('\n') == std::string::npos)
            return name_ + ": its lines end in CR alone; a replay's lines end in LF (or CR LF)";
        std::istringstream lines(text);
        std::string line;
        bool sawHeader = false;
        while (std::getline(lines, line)) {
            ++lineNo_;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::vector<std::string> w = wordsOf(line);
            // This comes before the header and `ended_` tests, so comments and blank lines may
            // stand anywhere, even above the first line or below the 'end' line.
            if (w.empty() || w[0][0] == '#')
                continue;
            if (!sawHeader) {
                if (std::string err = header(w); !err.empty())
                    return err;
                sawHeader = true;
                continue;
            }
            if (ended_)
                return at("nothing may follow the 'end' line");
            if (std::string err = item(w); !err.empty())
                return err;
        }
        if (!sawHeader)
            return name_ + ": empty; a replay starts with '" + kMagic + " " + std::to_string(Replay::kVersion) + "'";
        // The other line kinds may be missing and leave the Replay's defaults in place.
        for (const char* needed : {"scene", "seed", "end"})
            if (seen_.count(needed) == 0)
                return name_ + ": no '" + needed + "' line" +
                       (std::string(needed) == "end" ? " (the recorded run did not finish: it was cut short)" : "");
        // Frame numbers can be checked against the run's length only now, since 'end' is the last
        // line. With "end 1050", input at frame 1050 is accepted and at 1051 refused.
        for (const auto& [frame, in] : out_.inputs)
            if (frame > out_.frames)
                return name_ + ": input at frame " + std::to_string(frame) + " is after the last frame (" +
                       std::to_string(out_.frames) + ")";
        for (const auto& [frame, s] : out_.frameSeconds)
            if (frame > out_.frames)
                return name_ + ": frame length at frame " + std::to_string(frame) + " is after the last frame (" +
                       std::to_string(out_.frames) + ")";
        return "";
    }

private:
    std::string at(const std::string& what) const { return name_ + ":" + std::to_string(lineNo_) + ": " + what; }

    std::string header(const std::vector<std::string>& w)
    {
        if (w[0] != kMagic)
            return at("not a replay: it should start with '" + std::string(kMagic) + " " +
                      std::to_string(Replay::kVersion) + "'");
        if (w.size() > 2)
            return at("the first line should be '" + std::string(kMagic) + " " + std::to_string(Replay::kVersion) +
                      "' alone");
        // More than two words has been dealt with above, so a size other than 2 here means the
        // version is missing, shown as "(none)".
        if (w.size() != 2 || w[1] != std::to_string(Replay::kVersion))
            return at("replay version " + (w.size() > 1 ? w[1] : std::string("(none)")) +
                      " is not one this game reads (it reads " + std::to_string(Replay::kVersion) + ")");
        return "";
    }

    // For line kinds that may appear once. It also records the key in seen_, which is how parse()
    // later knows that the needed lines were there, so a reader for a needed line has to call it.
    std::string once(const std::string& key)
    {
        if (!seen_.insert(key).second)
            return at("a second '" + key + "' line");
        return "";
    }

    // Frames count from 1, so 0 is refused along with negative numbers and those above
    // kMostFrames.
    std::string frameNumber(const std::string& word, long& frame) const
    {
        if (!readNumber(word, frame) || frame < 1 || frame > kMostFrames)
            return at("'" + word + "' is not a frame number (1 or more)");
        return "";
    }

    std::string item(const std::vector<std::string>& w)
    {
        const std::string& key = w[0];
        if (key == "scene")
            return scene(w);
        if (key == "seed")
            return seed(w);
        if (key == "date")
            return date(w);
        if (key == "ads")
            return ads(w);
        if (key == "saved")
            return saved(w);
        if (key == "input")
            return input(w);
        if (key == "seconds")
            return seconds(w);
        if (key == "end")
            return end(w);
        return at("unknown line '" + key + "' (expected scene, seed, date, ads, saved, input, seconds or end)");
    }

    std::string scene(const std::vector<std::string>& w)
    {
        if (w.size() != 2)
            return at("expected 'scene NAME'");
        // The value is stored before once() looks for a duplicate. That does no harm, because an
        // error makes Replay::parse drop the whole result.
        out_.scene = w[1];
        return once("scene");
    }

    std::string seed(const std::vector<std::string>& w)
    {
        // The digit test keeps out signs, and readNumber then refuses a number too large for the
        // seed's type.
        if (w.size() != 2 || w[1].find_first_not_of("0123456789") != std::string::npos ||
            !readNumber(w[1], out_.seed))
            return at("expected 'seed N' with N a whole number of 0 or more");
        return once("seed");
    }

    std::string date(const std::vector<std::string>& w)
    {
        if (w.size() != 2 || !DailyTower::isDate(w[1]))
            return at("expected 'date YYYY-MM-DD' with a real day");
        out_.date = w[1];
        return once("date");
    }

    std::string ads(const std::vector<std::string>& w)
    {
        if (w.size() != 3 || (w[1] != "scripted" && w[1] != "player"))
            return at("expected 'ads scripted|player OUTCOME'");
        if (w[2] != "-" && w[2] != "finished" && w[2] != "skipped" && w[2] != "failed")
            return at("ad outcome '" + w[2] + "' is not finished, skipped, failed or -");
        out_.playerWatchesAds = w[1] == "player";
        // The file says "-" for no outcome because an empty word would vanish when the line is
        // split.
        out_.adOutcome = w[2] == "-" ? "" : w[2];
        return once("ads");
    }

    std::string saved(const std::vector<std::string>& w)
    {
        int value = 0;
        if (w.size() != 3 || !readNumber(w[2], value))
            return at("expected 'saved KEY VALUE' with a whole-number value");
        // 'saved' lines may repeat, so the key is checked for duplicates here instead of the line
        // kind through once().
        if (!savedKeys_.insert(w[1]).second)
            return at("saved key '" + w[1] + "' is given twice");
        out_.saved.emplace_back(w[1], value);
        return "";
    }

    std::string input(const std::vector<std::string>& w)
    {
        long frame = 0;
        if (w.size() < 3)
            return at("expected 'input FRAME' and what happened (pressed, released, held, quit, at X Y)");
        if (std::string err = frameNumber(w[1], frame); !err.empty())
            return err;
        if (out_.inputs.count(frame) != 0)
            return at("a second input line for frame " + w[1]);
        InputSnapshot in;
        // The words may come in any order. For "input 300 pressed released at 270 412.5" the loop
        // starts at "pressed", the third word, and ends after "at" has taken the two numbers
        // behind it.
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (w[i] == "pressed")
                in.pressed = true;
            else if (w[i] == "released")
                in.released = true;
            else if (w[i] == "held")
                in.held = true;
            else if (w[i] == "quit")
                in.quit = true;
            else if (bool InputSnapshot::*key = keyNamed(w[i]))
                in.*key = true;
            else if (w[i] == "at" && i + 2 < w.size() && readFinite(w[i + 1], in.position.x) &&
                     readFinite(w[i + 2], in.position.y)) {
                in.positionKnown = true;
                i += 2;
            } else
                return at("'" + w[i] + "' is not part of an input (pressed, released, held, quit, " + namedKeyList() +
                          ", at X Y)");
        }
        out_.inputs[frame] = in;
        return "";
    }

    std::string seconds(const std::vector<std::string>& w)
    {
        long frame = 0;
        float s = 0.0f;
        if (w.size() != 3)
            return at("expected 'seconds FRAME LENGTH'");
        if (std::string err = frameNumber(w[1], frame); !err.empty())
            return err;
        if (!readFinite(w[2], s) || s < 0.0f || s > 1.0f)
            return at("'" + w[2] + "' is not a frame length in seconds (0 to 1)");
        // emplace leaves an existing entry alone and returns false, which is how a repeated frame
        // is noticed.
        if (!out_.frameSeconds.emplace(frame, s).second)
            return at("a second frame length for frame " + w[1]);
        return "";
    }

    std::string end(const std::vector<std::string>& w)
    {
        if (w.size() != 2)
            return at("expected 'end FRAMES'");
        if (std::string err = frameNumber(w[1], out_.frames); !err.empty())
            return err;
        // From here on parse() refuses anything but comments and blank lines.
        ended_ = true;
        return once("end");
    }

    std::string name_;
    Replay& out_;
    // Counts every line, comments and blank ones too, so that messages match what an editor shows.
    int lineNo_ = 0;
    bool ended_ = false;
    std::set<std::string> seen_;
    std::set<std::string> savedKeys_;
};

}  // namespace

bool Replay::worthRecording(const InputSnapshot& in)
{
    // Goes through the same kNamedKeys table as inputLine, so the test and the written line agree
    // on which keys there are. A known position alone does not count.
    bool anyKey = false;
    for (const auto& k : kNamedKeys)
        anyKey = anyKey || in.*k.flag;
    return in.pressed || in.released || in.held || in.quit || anyKey;
}

std::string Replay::headerLines(const std::string& scene, unsigned long long seed, const std::string& date,
                                bool playerWatchesAds,
                                const std::string& adOutcome, const std::vector<std::pair<std::string, int>>& saved)
{
    std::ostringstream out;
    // The date line is left out when empty, since the reader refuses 'date' without a day. Scene
    // names and saved keys are written as they are, so they must hold no white space to read back
    // as one word.
    out << "# Crate Stack replay: play it again with cratestack --replay FILE --report\n"
        << kMagic << ' ' << kVersion << '\n'
        << "scene " << scene << '\n'
        << "seed " << seed << '\n'
        << (date.empty() ? "" : "date " + date + "\n")
        << "ads " << (playerWatchesAds ? "player" : "scripted") << ' ' << (adOutcome.empty() ? "-" : adOutcome)
        << '\n';
    for (const auto& [key, value] : saved)
        out << "saved " << key << ' ' << value << '\n';
    return out.str();
}

// With no flag set and no known position the line would be just "input N", which the reader
// refuses, so worthRecording() is the test to make first.
std::string Replay::inputLine(long frame, const InputSnapshot& in)
{
    std::string line = "input " + std::to_string(frame);
    if (in.pressed)
        line += " pressed";
    if (in.released)
        line += " released";
    if (in.held)
        line += " held";
    if (in.quit)
        line += " quit";
    for (const auto& k : kNamedKeys)
        if (in.*k.flag)
            line += std::string(" ") + k.word;
    if (in.positionKnown)
        line += " at " + floatText(in.position.x) + " " + floatText(in.position.y);
    return line + "\n";
}

std::string Replay::secondsLine(long frame, float seconds)
{
    // The exact comparison is intended: a length that differs even in its last bit gets a line,
    // because secondsAt() gives back the usual value for a frame without one.
    if (seconds == kUsualFrameSeconds)
        return "";
    return "seconds " + std::to_string(frame) + " " + floatText(seconds) + "\n";
}

std::string Replay::endLine(long frames) { return "end " + std::to_string(frames) + "\n"; }

std::string Replay::read(const std::string& path, Replay& out)
{
    // Only a regular file of a sane size is read: a folder read as "empty",
    // a FIFO waited for a writer for ever, and /dev/zero filled the memory.
    std::error_code ec;
    // The ec form does not throw. A path that does not exist passes both checks below and is
    // reported when opening it fails.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status))
        return path + ": a folder, not a replay file";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return path + ": " + (std::filesystem::is_fifo(status) ? "a FIFO" : "a device or other special file") +
               ", not a replay file";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return path + ": cannot be read";
    // One byte more than the limit is asked for, so a file that is too large shows itself by
    // filling the buffer. For smaller files the read stops early and gcount() gives the true size.
    std::string text(kMostBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMostBytes)
        return path + ": larger than " + std::to_string(kMostBytes / (1024 * 1024)) +
               " MiB, far more than a recorded run makes";
    return parse(text, path, out);
}

std::string Replay::parse(const std::string& text, const std::string& name, Replay& out)
{
    // The parser works on this local copy, which is moved to `out` only after it has found no
    // error.
    Replay read;
    ReplayParser parser(name, read);
    if (std::string err = parser.parse(text); !err.empty())
        return err;
    out = std::move(read);
    return "";
}

float Replay::secondsAt(long frame) const
{
    auto it = frameSeconds.find(frame);
    return it == frameSeconds.end() ? kUsualFrameSeconds : it->second;
}

InputSnapshot Replay::inputAt(long frame) const
{
    auto it = inputs.find(frame);
    return it == inputs.end() ? InputSnapshot{} : it->second;
}

}  // namespace cs
