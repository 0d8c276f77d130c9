#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace settings {

// A settings value as a 16-bit signed integer: decimal text with optional
// blanks, sign and fraction, rounded to the nearest integer with an exact
// half going to the even one ("2.5" is 2, "3.5" is 4). Nothing for text
// that is not a number or lies outside -32768 to 32767.
std::optional<int16_t> ToInteger16(const QString& text);

}  // namespace settings
