/*
 * Keeps lines in memory whatever the settings, then copies each to stderr and to the open file,
 * each under its own condition.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <iostream>

namespace cs {

bool Log::openFile(const std::string& path)
{
    file_.open(path, std::ios::app);
    return file_.is_open();
}

void Log::write(Level level, const std::string& text)
{
    lines_.push_back({level, text});
    const char* prefix = level == Level::Warning ? "warning: " : "";
    // Turning echo off silences warnings too; verbose only adds the debug lines.
    if (echo_ && (verbose_ || level == Level::Warning))
        std::cerr << prefix << text << '\n';
    if (file_.is_open())
        file_ << prefix << text << std::endl;  // flushed: the file must survive a crash
}

bool Log::contains(const std::string& text) const { return count(text) > 0; }

// Compares whole texts without the prefix, so part of a message counts as zero.
int Log::count(const std::string& text) const
{
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace cs
