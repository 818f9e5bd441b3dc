/*
 * Checks a step's numbers in turn and returns the first complaint, or an empty string; the negated
 * range tests also reject NaN.
 */
#include "stacking/RampStage.h"

namespace cs {

std::string RampStage::validate() const
{
    if (fromCrate < 0)
        return "field 'fromCrate': expected 0 or more counted crates";
    if (!(speed > 0.0f && speed <= 50.0f))
        return "field 'speed': expected a swing above 0 and at most 50 units a second";
    if (!(wind >= 0.0f && wind <= 5.0f))
        return "field 'wind': expected 0 to 5 world units";
    return "";
}

}  // namespace cs
