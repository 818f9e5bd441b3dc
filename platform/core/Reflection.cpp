/*
 * Finds fields and operations by name and turns values from level data into typed C++ fields. Each
 * setter checks the kind and range first and writes its target last, so a refused value leaves the
 * field as it was. The result is an empty string on success, or a message saying what is wrong.
 */
#include "platform/core/Reflection.h"

#include <cmath>
#include <limits>

namespace cs {

// A linear search in which the first of two equal names wins; the pointer leads into the vector
// and holds only while that is unchanged.
const FieldInfo* ClassInfo::field(const std::string& fieldName) const
{
    for (const auto& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(const std::string& operationName) const
{
    for (const auto& op : operations)
        if (op.name == operationName)
            return &op;
    return nullptr;
}

namespace detail {

namespace {
bool finite(double v) { return std::isfinite(v); }

// Numbers are appended as they pass, so a bad third one leaves two in out; callers therefore read
// into a local vector.
std::string readNumbers(const DataValue& v, std::size_t minCount, std::size_t maxCount, std::vector<float>& out)
{
    if (v.kind != DataValue::Kind::Numbers || v.numbers.size() < minCount || v.numbers.size() > maxCount)
        return "expected a list of " + std::to_string(minCount) +
               (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
    for (double d : v.numbers) {
        if (!finite(d) || std::fabs(d) > 1e7)
            return "numbers must be finite and of a sane size";
        out.push_back(static_cast<float>(d));
    }
    return "";
}
}  // namespace

std::string setInt(int& out, const DataValue& v)
{
    // The flag decides, not the value: 3.0 that is not marked integral is refused.
    if (v.kind != DataValue::Kind::Number || !v.integral)
        return "expected an integer";
    // Checked before the cast, since converting a double outside the range of int is undefined:
    // 2147483647 passes, 2147483648 does not.
    if (!finite(v.number) || v.number < std::numeric_limits<int>::min() || v.number > std::numeric_limits<int>::max())
        return "integer out of the 32-bit range";
    out = static_cast<int>(v.number);
    return "";
}

std::string setFloat(float& out, const DataValue& v)
{
    if (v.kind != DataValue::Kind::Number)
        return "expected a number";
    if (!finite(v.number) || std::fabs(v.number) > 1e7)
        return "numbers must be finite and of a sane size";
    out = static_cast<float>(v.number);
    return "";
}

std::string setBool(bool& out, const DataValue& v)
{
    if (v.kind != DataValue::Kind::Bool)
        return "expected true or false";
    out = v.boolean;
    return "";
}

std::string setString(std::string& out, const DataValue& v)
{
    if (v.kind != DataValue::Kind::String)
        return "expected a string";
    out = v.text;
    return "";
}

std::string setVec3(Vec3& out, const DataValue& v)
{
    std::vector<float> n;
    if (auto err = readNumbers(v, 2, 3, n); !err.empty())
        return err;
    // [4, 5] gives (4, 5, 0): a missing z becomes 0 and does not keep the field's old value.
    out = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
    return "";
}

std::string setVec2(Vec2& out, const DataValue& v)
{
    std::vector<float> n;
    if (auto err = readNumbers(v, 2, 2, n); !err.empty())
        return err;
    out = {n[0], n[1]};
    return "";
}

std::string setColor(Color& out, const DataValue& v)
{
    if (v.kind != DataValue::Kind::Numbers || v.numbers.size() < 3 || v.numbers.size() > 4)
        return "expected a colour [r, g, b] or [r, g, b, a] with values 0 to 255";
    // Alpha starts at 255, so [255, 128, 0] gives (255, 128, 0, 255).
    unsigned char c[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v.numbers.size(); ++i) {
        double d = v.numbers[i];
        if (!finite(d) || d < 0 || d > 255 || d != std::floor(d))
            return "colour values must be whole numbers from 0 to 255";
        c[i] = static_cast<unsigned char>(d);
    }
    out = {c[0], c[1], c[2], c[3]};
    return "";
}

std::string setObject(Handle<GameObject>& out, const DataValue& v)
{
    if (v.kind != DataValue::Kind::Reference)
        return "expected a reference {\"ref\": \"Path/To/Object\"}";
    // A null reference is accepted and empties the handle.
    out = Handle<GameObject>(v.reference);
    return "";
}

}  // namespace detail
}  // namespace cs
