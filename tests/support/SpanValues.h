#pragma once

#include <span>
#include <vector>

// A data set's view of a recording's array as a vector, for comparing with expected values.
template <class T>
std::vector<T> AsVector(std::span<const T> values)
{
    return {values.begin(), values.end()};
}
