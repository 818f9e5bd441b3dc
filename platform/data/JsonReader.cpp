#include "platform/data/JsonReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace cs {

namespace {

// "line 3, column 14" for the number of characters the parser had read,
// counting like nlohmann does: the column is the characters read on that line,
// and reading the end of the input counts as one more.
std::string lineAndColumn(const std::string& text, std::size_t charsRead)
{
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < std::min(charsRead, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(charsRead - lineStart);
}

// nlohmann's message without its "[json.exception...] parse error at ...: " prefix.
std::string parserMessage(const std::exception& e)
{
    std::string text = e.what();
    if (auto bracket = text.find("] "); bracket != std::string::npos)
        text.erase(0, bracket + 2);
    if (text.rfind("parse error", 0) == 0)
        if (auto colon = text.find(": "); colon != std::string::npos)
            text.erase(0, colon + 2);
    return text;
}

// Builds the document from the parser's events and remembers where parsing
// stopped: nlohmann reports a number too large for a double (1e999) without
// a position, and the place matters more than the wording.
class DocumentBuilder : public nlohmann::json_sax<Json> {
public:
    explicit DocumentBuilder(Json& result) : root_(result) {}

    bool null() override { return place(nullptr); }
    bool boolean(bool v) override { return place(v); }
    bool number_integer(number_integer_t v) override { return place(v); }
    bool number_unsigned(number_unsigned_t v) override { return place(v); }
    bool number_float(number_float_t v, const string_t& /*asWritten*/) override { return place(v); }
    bool string(string_t& v) override { return place(std::move(v)); }
    bool binary(binary_t& v) override { return place(Json::binary(std::move(v))); }
    bool start_object(std::size_t /*elements*/) override
    {
        keysSeen_.emplace_back();
        return open(Json::object());
    }
    bool key(string_t& k) override
    {
        if (!keysSeen_.back().insert(k).second) {
            duplicateKey_ = k;
            return false;
        }
        key_ = k;
        return true;
    }
    bool end_object() override
    {
        keysSeen_.pop_back();
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t /*elements*/) override { return open(Json::array()); }
    bool end_array() override
    {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& /*lastToken*/, const Json::exception& e) override
    {
        position_ = position;
        message_ = parserMessage(e);
        return false;
    }

    std::size_t position() const { return position_; }
    const std::string& message() const { return message_; }
    const std::string& duplicateKey() const { return duplicateKey_; }

private:
    // Puts a value where the document stands: the root, the end of the open
    // array, or the open object under the last key. Returns where it went.
    Json* put(Json value)
    {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        Json& slot = container[key_];
        slot = std::move(value);
        return &slot;
    }
    bool place(Json value)
    {
        put(std::move(value));
        return true;
    }
    // Only the innermost open container ever grows, so the pointers to the
    // containers around it stay valid.
    bool open(Json container)
    {
        open_.push_back(put(std::move(container)));
        return true;
    }

    Json& root_;
    std::vector<Json*> open_;
    std::vector<std::set<std::string>> keysSeen_;
    std::string key_;
    std::string duplicateKey_;
    std::size_t position_ = 0;
    std::string message_;
};

}  // namespace

std::string JsonReader::readFile(const std::string& path, std::uintmax_t maxBytes, std::string& text)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return path + ": cannot read the file (" + ec.message() + ")";
    if (size > maxBytes)
        return path + ": the file is larger than " + std::to_string(maxBytes / (1024u * 1024u)) + " MiB";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path + ": cannot open the file";
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return path + ": reading the file failed";
    return "";
}

Json JsonReader::parse(const std::string& text)
{
    Json doc;
    DocumentBuilder builder(doc);
    if (!Json::sax_parse(text, &builder)) {
        if (!builder.duplicateKey().empty())
            throw JsonError("the key '" + builder.duplicateKey() + "' appears twice in one object");
        throw JsonError(lineAndColumn(text, builder.position()) + ": " + builder.message());
    }
    return doc;
}

}  // namespace cs
