/*
 * Reads the level number out of a scene name, strictly enough that each number has one spelling.
 */
#include "level/SavedProgress.h"

namespace cs::SavedProgress {

int levelNumberOf(const std::string& sceneName)
{
    const std::string prefix = "Level";
    if (sceneName.size() <= prefix.size() || sceneName.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string digits = sceneName.substr(prefix.size());
    // Six digits always fit stoi's int. "Level12" gives 12; "Level07" gives 0.
    if (digits.size() > 6 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(digits);
}

}  // namespace cs::SavedProgress
