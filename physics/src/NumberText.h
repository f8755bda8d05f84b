#pragma once
// The texts the world is given ("1,2.5,-3") and the numbers it answers with.

#include <string>
#include <string_view>
#include <vector>

namespace physics {

// Reads numbers joined by ","; spaces around a number are allowed, an empty text holds none.
// Fails (with a reason naming the field) on an empty field, a non-number or a non-finite value.
bool parse_numbers(std::string_view text, std::vector<double>& out, std::string& error);

// True when v is a whole number that fits an int.
bool is_whole(double v);

// Appends the shortest text that reads back as v (non-finite values are written as 0: an answer
// never holds NaN). Deterministic: the same v always gives the same characters.
void append_number(std::string& out, double v);
void append_number(std::string& out, int v);
// Appends v rounded to 1/10000 (a tenth of a micrometre on the table), without trailing zeros:
// much faster than the shortest form, for the answers written every frame.
void append_fixed(std::string& out, double v);
// The same into a buffer of at least 24 characters; returns the end of what was written.
char* write_fixed(char* out, double v);

}  // namespace physics
