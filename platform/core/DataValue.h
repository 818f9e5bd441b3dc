#pragma once

#include <string>
#include <vector>

namespace cs {

class GameObject;

// A value read from level data, already free of the file format. The scene
// loader turns its input into these; the reflection layer turns them into fields.
struct DataValue {
    enum class Kind { Number, Bool, String, Numbers, Reference };

    Kind kind = Kind::Number;
    double number = 0.0;
    bool integral = false;  // the number had no fraction part in the file
    bool boolean = false;
    std::string text;
    std::vector<double> numbers;
    GameObject* reference = nullptr;  // resolved by the loader before fields are set

    static DataValue ofNumber(double v, bool isIntegral)
    {
        DataValue d;
        d.kind = Kind::Number;
        d.number = v;
        d.integral = isIntegral;
        return d;
    }
    static DataValue ofBool(bool v)
    {
        DataValue d;
        d.kind = Kind::Bool;
        d.boolean = v;
        return d;
    }
    static DataValue ofString(std::string v)
    {
        DataValue d;
        d.kind = Kind::String;
        d.text = std::move(v);
        return d;
    }
    static DataValue ofNumbers(std::vector<double> v)
    {
        DataValue d;
        d.kind = Kind::Numbers;
        d.numbers = std::move(v);
        return d;
    }
    static DataValue ofReference(GameObject* target)
    {
        DataValue d;
        d.kind = Kind::Reference;
        d.reference = target;
        return d;
    }
};

}  // namespace cs
