/*
 * Checks the names under which the shop's fields and operations are registered, read from its
 * class description without a running scene. Fields are compared in order as well as by name,
 * while operations are only looked up by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "shop/Shop.h"

namespace cs::test {
namespace {

std::vector<std::string> fieldNames()
{
    std::vector<std::string> names;
    for (const auto& f : classInfoOf<Shop>().fields)
        names.push_back(f.name);
    return names;
}

// Level data names the shop's references; crate 1's labels carry no number and
// the crate templates two digits.
TEST(ShopDescription, NamesTheReferencesAsLevelDataDoesAndInTheirOrder)
{
    const auto names = fieldNames();
    // Four shared references, five for each of twelve crates and one total make 65. The size is
    // asserted first because the slices below need enough names: the head of 14 is the shared four
    // plus crates 1 and 2, the tail of 6 is crate 12 plus the total.
    ASSERT_EQ(names.size(), 4u + 5u * 12u + 1u);
    const std::vector<std::string> head(names.begin(), names.begin() + 14);
    EXPECT_EQ(head, (std::vector<std::string>{"DefaultCrate", "buttsfx", "Up", "down", "BuyCrate01", "buycrate1but",
                                              "equipbutcrate1", "equip", "Equiped", "BuyCrate02", "buycrate2but",
                                              "equipbutcrate2", "equip2", "Equiped2"}));
    const std::vector<std::string> tail(names.end() - 6, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"BuyCrate12", "buycrate12but", "equipbutcrate12", "equip12",
                                              "Equiped12", "TotalCoinstxt"}));
}

TEST(ShopDescription, OffersEveryButtonOperationByItsName)
{
    const ClassInfo& info = classInfoOf<Shop>();
    for (const char* op : {"DownButton", "UpButton", "Back", "Play", "shop", "Crate1", "Crate9", "Crate12",
                           "EquipCrate01", "EquipCrate09", "EquipCrate12"})
        EXPECT_NE(info.operation(op), nullptr) << op;
    // The two families pad differently: Crate1 has no leading zero, EquipCrate01 has one, and the
    // swapped spellings must find nothing.
    EXPECT_EQ(info.operation("Crate01"), nullptr);
    EXPECT_EQ(info.operation("EquipCrate1"), nullptr);
}

}  // namespace
}  // namespace cs::test
