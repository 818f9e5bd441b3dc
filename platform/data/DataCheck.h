#pragma once

#include <string>
#include <vector>

namespace cs {

// Reads all level data under dataDir the way the game does: templates.json,
// every scene file (with its references into the run-wide templates) and,
// for JSON syntax only, every other *.json (ads.json and the like).
// Component kinds of the game must be registered first; two classes under
// one name are reported too. Returns one message per faulty file (or name
// clash); empty means all good.
std::vector<std::string> checkData(const std::string& dataDir);

}  // namespace cs
