#pragma once

#include <string>
#include <vector>

namespace cs::bench {

// The benchmark table: one row per figure, printed as aligned plain-text columns.
class Table {
public:
    struct Row {
        std::string figure;
        std::string value;
        std::string floor = "-";
        std::string ratio = "-";
        std::string goal = "-";
        std::string met = "-";
    };

    void add(Row row) { rows_.push_back(std::move(row)); }
    std::string text() const;

private:
    std::vector<Row> rows_;
};

// Number formatting for the cells.
std::string fixed(double value, int decimals);
std::string yesNo(bool met);

}  // namespace cs::bench
