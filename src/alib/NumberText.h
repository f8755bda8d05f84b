#pragma once
// Numbers as text and back, the way every module of the game writes and reads them.

#include <optional>
#include <string>
#include <string_view>

namespace alib {

// Shortest decimal form that reads back as the same double: 2 -> "2", 0.1 -> "0.1",
// 1e21 -> "1e+21", 1.5e-7 -> "1.5e-7"; NaN -> "NaN", infinities -> "Infinity", "-Infinity".
std::string numberText(double v);

// A whole decimal number (optional sign, digits, fraction, exponent), surrounding blanks allowed;
// none for anything else, including an empty text, "inf" and "nan".
std::optional<double> parseDecimal(std::string_view text);

// A whole number in base 2..36 (optional sign and, for bases 2 and 16, an optional 0b/0x prefix),
// surrounding blanks allowed; none when it is not one or does not fit in 64 bits.
std::optional<long long> parseWhole(std::string_view text, int base);

}  // namespace alib
