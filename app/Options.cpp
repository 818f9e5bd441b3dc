/*
 * Turns the command line into an Options value, or into one line on stderr and an exit code. CLI11
 * handles flag names, exclusions and plain values. Values with a format of their own first land as
 * text in OptionTexts, and the bad... functions then parse them into Options, returning "" or the
 * reason for refusal. parseOptions runs these checks one after another and stops at the first
 * reason, so a refused command line can leave Options partly filled.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "level/DailyTower.h"

#include <iostream>
#include <sstream>
#include <tuple>

#include "platform/core/Input.h"

namespace cs {

namespace {

constexpr long kMostFrames = 1000000000L;

// Frame numbers are plain decimal digits, 1 to kMostFrames: no sign, no
// spaces, no 0x or leading-zero octal.
bool parseFrameNumber(const std::string& text, long& out)
{
    // Ten digits is the length of kMostFrames: 1000000000 passes, 1000000001 gets past this line
    // but fails the range test below, and eleven digits never reach stol. Since stol reads base
    // ten, 010 is frame 10.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stol(text);
    return out >= 1 && out <= kMostFrames;
}

// Appends to out, and items before a bad one stay there, so out is only usable after true. Empty
// text gives no items and still returns true. A trailing comma is harmless ("60," gives just 60),
// but "60,,180" fails on its empty middle item.
bool parseFrameList(const std::string& text, std::vector<long>& out, std::string& error)
{
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        long v = 0;
        if (!parseFrameNumber(item, v)) {
            error = "'" + item + "' is not a frame number (1 or more)";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

bool parsePressList(const std::string& text, std::vector<Options::Press>& out, std::string& error)
{
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        auto colon = item.find(':');
        std::vector<long> frame;
        // The size test catches ":PlayButton": its frame part is empty, which parseFrameList
        // accepts as a list of none. The first colon splits the item, so an object path may hold
        // further colons but no comma. The error that parseFrameList sets is replaced by the one
        // below.
        if (colon == std::string::npos || colon + 1 >= item.size() ||
            !parseFrameList(item.substr(0, colon), frame, error) || frame.size() != 1) {
            error = "'" + item + "' is not FRAME:OBJECT (e.g. 120:Canvas/PlayButton)";
            return false;
        }
        out.push_back({frame[0], item.substr(colon + 1)});
    }
    return true;
}

// Reuses the FRAME:OBJECT parser, with the object half as the key's name. Its message speaks of
// buttons, so it is replaced by one about keys.
bool parseKeyList(const std::string& text, std::vector<Options::Key>& out, std::string& error)
{
    std::vector<Options::Press> pairs;
    if (!parsePressList(text, pairs, error)) {
        error = "a key press is FRAME:KEY (e.g. 120:back)";
        return false;
    }
    for (const auto& p : pairs) {
        if (keyNamed(p.object) == nullptr) {
            error = "'" + p.object + "' is not a key: " + namedKeyList();
            return false;
        }
        out.push_back({p.frame, p.object});
    }
    return true;
}

bool parseSeed(const std::string& text, unsigned long long& out)
{
    // Nineteen digits at most reach 9999999999999999999, below the 64-bit limit of
    // 18446744073709551615, so stoull cannot overflow. Zero is a valid seed.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoull(text);
    return true;
}

bool parseWindowSize(const std::string& text, int& w, int& h)
{
    char x = 0;
    std::stringstream in(text);
    // Reading the second number runs into the end of the text, which sets eof; in "480x854px" the
    // "px" is left over and the size is refused. The >> operator skips spaces, so "480 x 854"
    // passes. w and h are written before the range test, so they count only when this returns
    // true.
    if (!(in >> w >> x >> h) || x != 'x' || !in.eof())
        return false;
    return w >= 90 && h >= 160 && w <= 8192 && h <= 8192;
}

// What a flag's value is read from before it is checked: the flags whose
// values are more than CLI11 can check by itself.
struct OptionTexts {
    std::string taps, presses, keys, window, frames, screenshotFrame, seed;
};

// CLI11 keeps references to the fields of out and texts and fills them during app.parse, so both
// must outlive that call.
void describeOptions(CLI::App& app, Options& out, OptionTexts& texts)
{
    app.set_version_flag("--version", std::string("cratestack ") + CS_VERSION);
    app.add_option("--scene", out.scene, "Scene to start in (default Mainmenu)");
    app.add_option("--data-dir", out.dataDir, "Folder of the save database (default: the player's data folder)");
    app.add_flag("--headless", out.headless, "No window, no sound, fixed 1/60 s frames");
    app.add_option("--frames", texts.frames, "Stop after this many frames (decimal, 1 or more)");
    app.add_option("--tap-at", texts.taps, "Frames at which to tap, e.g. 60,180,300");
    app.add_option("--press", texts.presses, "Buttons to press, FRAME:OBJECT[,FRAME:OBJECT...] (object path in the scene)");
    app.add_option("--key-at", texts.keys,
                   "Keys to press headless, FRAME:KEY[,FRAME:KEY...]; KEY is back (Escape or B), pause (P or "
                   "Start), enter, focus-lost, up, down, left, right, tab, shift-tab, pad-a or pad-unplugged");
    app.add_option("--seed", texts.seed, "Seed of the random generator (0 or more)");
    app.add_option("--screenshot", out.screenshot, "Save a PNG of one frame to this file");
    app.add_option("--screenshot-frame", texts.screenshotFrame, "Frame to save (default: the last; not after --frames)");
    app.add_flag("--report", out.report, "Print one JSON line about the run at exit");
    app.add_flag("--check-data", out.checkData, "Validate every shipped data file and exit (0 good, 2 bad)");
    app.add_option("--window", texts.window, "Window size WxH (default " + std::to_string(kCanvasWidth) + "x" + std::to_string(kCanvasHeight) + ")");
    app.add_flag("--fullscreen", out.fullscreen, "Start in full screen");
    app.add_option("--log", out.logFile, "Also write the log to this file");
    app.add_flag("--verbose", out.verbose, "Show debug lines on stderr");
    app.add_flag("--autoplay", out.autoplay, "Let the bot play: it taps when the held crate is over the stack");
    // This check runs inside app.parse, so another word ends in the ParseError branch of
    // parseOptions.
    app.add_option("--ad-outcome", out.adOutcome, "How every ad ends: finished, skipped or failed")
        ->check(CLI::IsMember({"finished", "skipped", "failed"}));
    app.add_flag("--stamp-first-frame", out.stampFirstFrame,
                 "Print first_frame_us=<monotonic clock, microseconds> once the first frame is done (shown, in a "
                 "window)");
    app.add_option("--record", out.record, "Write the run's seed and the frames of every tap and press to FILE");
    // A replay brings its own scene, seed, input and length.
    app.add_option("--replay", out.replay, "Play a file from --record again, headless, frame for frame")
        ->excludes("--record", "--scene", "--seed", "--tap-at", "--press", "--key-at", "--autoplay", "--frames",
                   "--ad-outcome", "--data-dir");
    // CLI11 looks up excluded names among the options already added, so an option has to come
    // after those it excludes: --watch after --replay, and --date after both. An exclusion works
    // both ways, whichever flag is typed first.
    app.add_option("--watch", out.watch,
                   "Play a replay code (or @FILE holding one) again: in the window, or headless with --report")
        ->excludes("--record", "--replay", "--scene", "--seed", "--tap-at", "--press", "--key-at", "--autoplay",
                   "--frames", "--ad-outcome", "--data-dir");
    app.add_option("--share-code", out.shareCode, "Write the run's replay code to FILE at exit");
    app.add_option("--date", out.date, "The daily tower's day, YYYY-MM-DD (default: today, UTC)")
        ->excludes("--replay", "--watch");
}

// An empty value names nothing. Taken as "not given", `--data-dir ""` or
// `--replay "$UNSET"` in a script would play on the player's own save.
std::string emptyValue(const CLI::App& app)
{
    for (const CLI::Option* option : app.get_options()) {
        // Flags take no value, so their minimum is 0 and they are passed over, as are options that
        // were not typed.
        if (option->get_expected_min() == 0 || option->count() == 0)
            continue;
        for (const std::string& value : option->results())
            if (value.empty())
                return option->get_name() + ": the value is empty";
    }
    return "";
}

// Asks the parser whether a flag was given, since a seed of 0 is a real choice and cannot mean
// "not given".
std::string badNumber(const CLI::App& app, const OptionTexts& texts, Options& out)
{
    out.seedGiven = app.count("--seed") > 0;
    if (out.seedGiven && !parseSeed(texts.seed, out.seed))
        return "--seed: '" + texts.seed + "' is not a whole number of 0 or more";
    // The tuples hold pointers, so each round parses one flag's text straight into its own field
    // of out.
    for (auto [flag, text, value] : {std::tuple{"--frames", &texts.frames, &out.frames},
                                     std::tuple{"--screenshot-frame", &texts.screenshotFrame, &out.screenshotFrame}}) {
        if (app.count(flag) > 0 && !parseFrameNumber(*text, *value))
            return std::string(flag) + ": '" + *text + "' is not a frame number from 1 to " + std::to_string(kMostFrames);
    }
    // Parsed frame numbers are at least 1, so a given one passes the tests above 0. With --frames
    // 200, screenshot frame 200 is accepted and 201 is refused.
    if (out.screenshotFrame > 0 && out.frames > 0 && out.screenshotFrame > out.frames)
        return "--screenshot-frame " + std::to_string(out.screenshotFrame) + " comes after the last frame (--frames " +
               std::to_string(out.frames) + "), so nothing would be saved";
    return "";
}

std::string badScript(const OptionTexts& texts, Options& out)
{
    std::string error;
    if (!texts.taps.empty() && !parseFrameList(texts.taps, out.tapFrames, error))
        return "--tap-at: " + error;
    if (!texts.presses.empty() && !parsePressList(texts.presses, out.presses, error))
        return "--press: " + error;
    if (!texts.keys.empty() && !parseKeyList(texts.keys, out.keys, error))
        return "--key-at: " + error;
    return "";
}

std::string badWindowOrDay(const OptionTexts& texts, Options& out)
{
    if (!texts.window.empty() && !parseWindowSize(texts.window, out.windowWidth, out.windowHeight))
        return "--window: '" + texts.window + "' is not WxH between 90x160 and 8192x8192";
    if (!out.date.empty() && !DailyTower::isDate(out.date))
        return "--date: '" + out.date + "' is not a day written YYYY-MM-DD";
    // Relies on seedGiven, which badNumber sets, so this check has to run after that one.
    if (out.scene == DailyTower::kScene && out.seedGiven)
        return "--seed: the daily tower's seed comes from its day; give --date instead";
    return "";
}

// One line on stderr, and the exit code of a bad flag or value.
int refuse(const std::string& why)
{
    std::cerr << "cratestack: " << why << " (see cratestack --help)\n";
    return 2;
}

}  // namespace

// Returns 0 when out is ready to use, -1 after printing the help or version text, and 2 after a
// refusal.
int parseOptions(int argc, char** argv, Options& out)
{
    CLI::App app{"Crate Stack: swing, drop and stack crates as high as you dare."};
    OptionTexts texts;
    describeOptions(app, out, texts);
    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must stand before the general one, or --help would be refused as a bad flag.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return -1;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << '\n';
        return -1;
    } catch (const CLI::ParseError& e) {
        return refuse(e.what());
    }
    // In this order: the first trouble found is the one reported.
    if (std::string why = emptyValue(app); !why.empty())
        return refuse(why);
    if (std::string why = badNumber(app, texts, out); !why.empty())
        return refuse(why);
    if (std::string why = badScript(texts, out); !why.empty())
        return refuse(why);
    if (std::string why = badWindowOrDay(texts, out); !why.empty())
        return refuse(why);
    // A replay is headless even when --headless was not typed; --watch leaves the choice to the
    // player.
    if (!out.replay.empty())
        out.headless = true;
    return 0;
}

}  // namespace cs
