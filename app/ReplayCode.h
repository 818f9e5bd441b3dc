#pragma once

#include <string>

#include "app/Replay.h"

namespace cs {

// A run's record as one line of URL-safe text, to paste, to share or to put
// in a page address (?watch=CODE):
//
//   CS2.<base64url of the packed record>
//
// "CS" and the number say what the text is and which packing it uses. The
// packed bytes are the length of the record, the record (varints, the
// distinct frame lengths once each) and a CRC-32 of it, so a code that was
// cut short or changed on the way is told from a good one. The record
// carries the game version it was made by and the report the run ended
// with: whoever watches it can tell whether it played out the same there.
// Version 2 adds the frame a watch opens at (a code saved at a fall);
// codes of version 1, which players have shared, are still read.
struct ReplayCode {
    static constexpr int kVersion = 2;
    static constexpr int kOldestRead = 1;
    static constexpr const char* kPrefix = "CS";
    // Longest code text read (a record of hours of play in a browser).
    static constexpr std::size_t kLongestText = 16u << 20;

    // The code of a run and the report it ended with.
    static std::string make(const Replay& run, const std::string& report);
    // "" with `run` and `report` filled, or one line on why the code plays
    // nothing (foreign, another version, damaged, cut short); `run` and
    // `report` are then left as they were.
    static std::string read(const std::string& code, Replay& run, std::string& report);
    // The code in a text a player pasted or saved: a shared run's text with
    // its code on a line of its own, or a link to the page (?watch=CODE).
    // The text itself where neither is found, so that read() says what is wrong.
    static std::string codeIn(const std::string& text);
};

}  // namespace cs
