#pragma once

#include <string>

namespace cs {

// What the place that keeps the save folder says about it. On the desktop
// the folder is the disk, and this stays quiet. In a browser the folder is
// memory, copied to the browser's IndexedDB by the page (web/saves.js), which
// tells us here when the browser refuses to keep it or a copy fails, and
// whether the browser has promised not to clear it under storage pressure.
class HostStorage {
public:
    enum class Keeping { NotAsked, ForGood, MayBeCleared };

    // Why progress is not reaching lasting storage; "" when it is.
    static void setTrouble(std::string why);
    static const std::string& trouble();

    static void setKeeping(Keeping keeping);
    static Keeping keeping();
};

}  // namespace cs
