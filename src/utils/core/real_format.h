#pragma once
// Text forms of real numbers.
//
// Display form: the shortest decimal that reads back to the same value, in
// positional notation (never an exponent), whole values without a fraction
// ("1", "0.5", "100000000000000000000", "-0"), and "inf", "-inf", "NaN".
//
// Debug form: the same digits, but whole values keep ".0", and magnitudes
// below 1e-4 (except zero) or from 1e16 on use the shortest exponent form
// ("1e-5", "2.5e20").

#include <string>

namespace npu {

void append_real_display(std::string& out, double value);
void append_real_display(std::string& out, float value);
void append_real_debug(std::string& out, double value);
void append_real_debug(std::string& out, float value);

std::string real_display(double value);
std::string real_display(float value);
std::string real_debug(double value);
std::string real_debug(float value);

}  // namespace npu
