// Save codes carry a player's progress to another device: what goes in comes
// out, a code from another version or one damaged on the way is refused with
// a line saying which, and an import leaves nothing of the old save behind.
#include <gtest/gtest.h>

#include "level/SavedProgress.h"
#include "level/SaveCode.h"

namespace cs {
namespace {

// The entries are deliberately out of key order and mix owned, equipped and unowned crates. The
// last value is the lowest 32-bit int, written as a subtraction because 2147483648 does not fit in
// an int literal.
const SaveCode::Entries kProgress = {
    {SavedProgress::kTotalCoins, 1234},     {SavedProgress::crateKey(1), SavedProgress::OwnedNotEquipped},
    {SavedProgress::crateKey(10), SavedProgress::Equipped}, {SavedProgress::crateKey(11), SavedProgress::NotOwned},
    {SavedProgress::crateKey(12), SavedProgress::OwnedNotEquipped}, {SavedProgress::levelDoneKey(1), 1},
    {SavedProgress::kEndlessBest, 87},        {"Negative", -2147483647 - 1},
};

TEST(SaveCode, WhatGoesInComesOutWithItsBalanceAndCrates)
{
    const std::string code = SaveCode::make(kProgress);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(code.rfind("CS1-", 0), 0u) << code;
    EXPECT_LT(code.size(), 160u) << "shared starts of keys written once: " << code;
    // Spaces at both ends and a line break after 20 characters stand in for a code wrapped while
    // being pasted; read has to skip them.
    const SaveCode::Reading reading = SaveCode::read("  " + code.substr(0, 20) + "\n" + code.substr(20) + " ");
    ASSERT_TRUE(reading.ok()) << reading.error;
    SaveCode::Entries expected;
    for (const auto& entry : kProgress)
        if (entry.second != 0)
            expected.push_back(entry);
    // Vectors compare element by element, so the expected pairs are put in key order, the order
    // the reading has to come back in.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reading.entries, expected) << "every value but the zeros, which are what an absent key reads";
    EXPECT_EQ(reading.balance(), 1234);
    // Crates 1, 10 and 12 count, equipped or not; crate 11 is NotOwned.
    EXPECT_EQ(reading.ownedCrates(), 3);

    // A code holding no entries is still a valid code, unlike the blank input refused in the next
    // test.
    const SaveCode::Reading empty = SaveCode::read(SaveCode::make({}));
    ASSERT_TRUE(empty.ok()) << empty.error;
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_EQ(empty.balance(), 0);
}

TEST(SaveCode, RefusesWhatItCannotTrustWithALineSayingWhy)
{
    const std::string code = SaveCode::make(kProgress);
    std::string changed = code;
    // Index 10 lies past the four-character prefix, and the swap picks a different letter whatever
    // was there.
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        std::string code;
        const char* says;
    } cases[] = {
        {"nothing pasted", "  ", "No save code"},
        {"a letter changed", changed, "damaged"},
        {"cut short", code.substr(0, code.size() - 3), "damaged"},
        {"a letter outside the code's alphabet", code.substr(0, 8) + "*" + code.substr(9), "damaged"},
        {"another version's code", "CS2-" + code.substr(4), "another version"},
        {"not a save code", "hello there", "not a Crate Stack save code"},
        {"far too long", "CS1-" + std::string(30000, 'A'), "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SaveCode::Reading reading = SaveCode::read(c.code);
        EXPECT_FALSE(reading.ok());
        EXPECT_NE(reading.error.find(c.says), std::string::npos) << reading.error;
        // A refused code must yield no entries at all, so a caller cannot import part of one.
        EXPECT_TRUE(reading.entries.empty());
    }
}

TEST(SaveCode, AnImportZeroesWhatTheCodeDoesNotHold)
{
    const SaveCode::Entries here = {{"TotalCoins", 5}, {"BuyCrt3", 1}, {"MusicMuted", 1}};
    const SaveCode::Entries code = {{"TotalCoins", 900}, {"BuyCrt1", 2}};
    const SaveCode::Entries writes = SaveCode::replacing(here, code);
    // TotalCoins takes the code's 900, BuyCrt1 is added, and the two keys found only here are
    // written as 0, since leaving them out would keep their old values.
    const SaveCode::Entries expected = {{"BuyCrt1", 2}, {"BuyCrt3", 0}, {"MusicMuted", 0}, {"TotalCoins", 900}};
    EXPECT_EQ(writes, expected);
}

}  // namespace
}  // namespace cs
