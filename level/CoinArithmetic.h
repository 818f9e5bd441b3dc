#pragma once

#include <limits>

namespace cs {

// Every change of a coin count goes through these: a balance stops at the
// 32-bit bounds instead of wrapping round (which is also undefined behaviour).
inline int addCoins(int balance, int amount)
{
    int sum = 0;
    if (!__builtin_add_overflow(balance, amount, &sum))
        return sum;
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int spendCoins(int balance, int price)
{
    int rest = 0;
    if (!__builtin_sub_overflow(balance, price, &rest))
        return rest;
    return price > 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

}  // namespace cs
