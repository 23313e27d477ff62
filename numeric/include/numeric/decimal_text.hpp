#pragma once

// Numbers as decimal text and back, exactly: the shortest decimal that
// reads back as the same float or double, a value in fixed notation to a
// number of decimals, and a strict reading of a decimal (no blanks, no
// sign but '-', "inf" and "nan" in any case), as std::to_chars and
// std::from_chars give them. Where the C++ library has no floating-point
// charconv (the WebAssembly page's), the same text is made from the C
// library's correctly rounded printf and strtod, so that every front end
// prints the same digits (FLARON_PRINTF_DECIMALS builds that way anywhere,
// for the test that holds the two to each other).

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace flaron {

// The shortest round-trip decimal, in fixed or scientific notation,
// whichever is shorter (fixed on a tie), as std::to_chars writes it.
std::to_chars_result writeShortest(char* first, char* last, double value);
std::to_chars_result writeShortest(char* first, char* last, float value);
// Fixed notation with exactly `decimals` fraction digits.
std::to_chars_result writeFixed(char* first, char* last, double value, int decimals);
// A decimal read as std::from_chars (general format) reads it:
// result_out_of_range, the value untouched, where it is beyond the type.
std::from_chars_result readDecimal(const char* first, const char* last, double& value);
std::from_chars_result readDecimal(const char* first, const char* last, float& value);

// Whether value <= factor * base holds on the three numbers' shortest
// decimals, exactly: on the numbers as typed rather than their binary
// neighbours, so that a band of 11 to 22.55 GHz has the ratio 2.05, not
// 2.0500000000000003. Values that are not positive and finite compare as
// doubles.
bool atMostProductOfDecimals(double value, double factor, double base);

// The bits of a value as another type of the same size.
template <class To, class From>
To bitCast(const From& value) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From>);
    To bits;
    std::memcpy(&bits, &value, sizeof(To));
    return bits;
}

}  // namespace flaron
