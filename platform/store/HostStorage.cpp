#include "platform/store/HostStorage.h"

#include <utility>

namespace cs {

namespace {
// One save folder a process, one page a game: process-wide.
std::string& troubleText()
{
    static std::string text;
    return text;
}
HostStorage::Keeping keepingNow = HostStorage::Keeping::NotAsked;
}  // namespace

void HostStorage::setTrouble(std::string why) { troubleText() = std::move(why); }

const std::string& HostStorage::trouble() { return troubleText(); }

void HostStorage::setKeeping(Keeping keeping) { keepingNow = keeping; }

HostStorage::Keeping HostStorage::keeping() { return keepingNow; }

}  // namespace cs
