#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace cs {

// The debug log: debug and warning lines to stderr (debug lines only when
// verbose), to an optional file, and to a memory sink that tests read.
class Log {
public:
    enum class Level { Debug, Warning };
    struct Line {
        Level level;
        std::string text;
    };

    void debug(const std::string& text) { write(Level::Debug, text); }
    void warning(const std::string& text) { write(Level::Warning, text); }

    void setVerbose(bool on) { verbose_ = on; }
    void setEcho(bool on) { echo_ = on; }  // tests turn stderr off
    bool openFile(const std::string& path);

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(const std::string& text) const;
    int count(const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    void write(Level level, const std::string& text);

    std::vector<Line> lines_;
    std::ofstream file_;
    bool verbose_ = false;
    bool echo_ = true;
};

}  // namespace cs
