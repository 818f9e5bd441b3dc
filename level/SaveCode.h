#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cs {

// The player's progress as a short line of letters, to carry it to another
// device: "CS1-" and the stored values (those that are not 0, since a key
// that is absent reads 0) in base64url, with a checksum that catches a
// letter lost or changed on the way. Not a secret: anyone may read it.
class SaveCode {
public:
    using Entries = std::vector<std::pair<std::string, int>>;

    // The code for these entries (any order).
    static std::string make(const Entries& entries);

    // What a code holds; `error` names what is wrong when it is refused.
    struct Reading {
        Entries entries;  // in key order; empty when refused
        std::string error;
        bool ok() const { return error.empty(); }
        int balance() const;     // the coins it holds
        int ownedCrates() const; // the shop's crates it holds
    };
    static Reading read(const std::string& code);

    // The writes that make a store holding `current` hold exactly what the
    // code held: its values, and 0 for every key it does not have.
    static Entries replacing(const Entries& current, const Entries& fromCode);
};

}  // namespace cs
