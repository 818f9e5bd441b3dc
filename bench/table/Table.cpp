/*
 * Lays the rows out as text: text() first finds the widest cell of each column, then line() pads
 * the header, the rule and the rows to those widths.
 */
#include "bench/table/Table.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace cs::bench {

namespace {

// The order must match the header in text(), since columns are paired by position alone.
std::array<std::string, 6> cells(const Table::Row& row)
{
    return {row.figure, row.value, row.floor, row.ratio, row.goal, row.met};
}

// Each width must be at least its cell's size, or the unsigned subtraction wraps. The last column
// gets no padding, so it adds no trailing spaces.
std::string line(const std::array<std::string, 6>& columns, const std::array<std::size_t, 6>& widths)
{
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out += " | ";
        out += columns[i];
        if (i + 1 < columns.size())
            out += std::string(widths[i] - columns[i].size(), ' ');
    }
    return out + "\n";
}

}  // namespace

std::string Table::text() const
{
    const std::array<std::string, 6> header = {"figure", "value", "floor", "ratio", "goal", "met?"};
    std::array<std::size_t, 6> widths{};
    for (std::size_t i = 0; i < header.size(); ++i)
        widths[i] = header[i].size();
    // Sizes count bytes, so columns line up only for cells of single-byte characters.
    for (const Row& row : rows_) {
        const auto c = cells(row);
        for (std::size_t i = 0; i < c.size(); ++i)
            widths[i] = std::max(widths[i], c[i].size());
    }
    std::string out = line(header, widths);
    std::array<std::string, 6> rule;
    for (std::size_t i = 0; i < rule.size(); ++i)
        rule[i] = std::string(widths[i], '-');
    out += line(rule, widths);
    for (const Row& row : rows_)
        out += line(cells(row), widths);
    return out;
}

// Rounds to the given decimals: fixed(12.36, 1) gives 12.4.
std::string fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string yesNo(bool met) { return met ? "yes" : "NO"; }

}  // namespace cs::bench
