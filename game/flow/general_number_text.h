#pragma once
// A 64-bit float written the way the platform writes a number by default: up
// to 15 significant digits, trailing zeros dropped, exponent form ("1E+15",
// "1E-05") outside 1e-5 to 1e15, with the decimal mark and minus sign of the
// current number culture (ShortScaleCulture::Current()). Used for the plain
// money texts that the short-scale form does not cover.
#include <string>

namespace pip {

std::string GeneralNumberText(double value);

} // namespace pip
