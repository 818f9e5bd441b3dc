#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace cs {

// ordered_json keeps the keys in file order, so fields are set, and faults
// reported, in the order the file gives them.
using Json = nlohmann::ordered_json;

// What stopped a document from being read; the message names the place
// ("line 3, column 14: ...") where the parser knows it.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one reader of JSON files for the data room (scenes, templates, ad
// config); the only file that includes the JSON library. The loaders read
// the document it returns.
class JsonReader {
public:
    // The file's text; "" or "path: what is wrong" (missing, unreadable,
    // larger than maxBytes).
    static std::string readFile(const std::string& path, std::uintmax_t maxBytes, std::string& text);
    // The whole document. A key that appears twice in one object is refused:
    // the library would quietly keep one of the two values.
    static Json parse(const std::string& text);
};

}  // namespace cs
