// Files decoded on a worker ahead of their first use: each name gets its own
// result whatever order they are taken in, and what nobody takes is freed once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/DecodeAhead.h"

namespace {

using Ahead = cs::DecodeAhead<std::string>;

TEST(DecodeAhead, EachNameGetsItsOwnResultInAnyOrderAndWhatNobodyTookIsFreedOnce)
{
    std::vector<std::string> discarded;
    std::atomic<int> decodes = 0;
    {
        Ahead ahead({"a", "b", "a", "c"}, [&](const std::string& name) {
            ++decodes;
            return "decoded " + name;
        }, [&](std::string& left) { discarded.push_back(left); });
        // "c" is last in the list, so the worker may not have reached it yet and take has to wait
        // for the result.
        EXPECT_EQ(ahead.take("c"), "decoded c");
        EXPECT_FALSE(ahead.has("c")) << "taken once, then the caller decodes it itself";
        EXPECT_FALSE(ahead.has("z"));
        ASSERT_TRUE(ahead.has("a"));
        EXPECT_EQ(ahead.take("a"), "decoded a");
    }
    EXPECT_EQ(decodes, 3) << "a name given twice is decoded once";
    // Read after the inner scope has destroyed ahead, which hands over what is left: a and c were
    // taken, so b alone remains.
    EXPECT_EQ(discarded, std::vector<std::string>{"decoded b"});
}

TEST(DecodeAhead, DroppedWhileDecodingItStopsAfterTheFileAtHand)
{
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back("file" + std::to_string(i));
    std::atomic<int> decodes = 0;
    int discards = 0;
    {
        Ahead ahead(names, [&](const std::string& name) {
            // At 10 ms a file the whole list would need about a second, so the scope ends with
            // most of it still undone.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ++decodes;
            return name;
        }, [&](std::string&) { ++discards; });
        EXPECT_EQ(ahead.take("file1"), "file1");
    }
    EXPECT_LT(decodes, 50) << "the worker went on decoding for nobody";
    // With file0 to file4 decoded, for example, decodes is 5 and discards 4, file1 being the one
    // taken.
    EXPECT_EQ(discards, decodes - 1) << "every result but the one taken is freed";
}

}  // namespace
