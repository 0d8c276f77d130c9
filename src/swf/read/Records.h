#pragma once

// The small records that tags are built from: rectangles, matrices, colours,
// colour transforms and strings. Each reader returns false on bytes that run
// out; hostile values are read as they are and made safe where they are used.

#include <QTransform>
#include <cstdint>
#include <functional>
#include <string>

#include "swf/read/ByteReader.h"
#include "swf/read/Movie.h"

namespace swf {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// c' = c * mul + add per channel, channels in 0..255, clamped when applied.
struct ColorTransform {
  float mulR = 1, mulG = 1, mulB = 1, mulA = 1;
  float addR = 0, addG = 0, addB = 0, addA = 0;

  bool isIdentity() const {
    return mulR == 1 && mulG == 1 && mulB == 1 && mulA == 1 && addR == 0 && addG == 0 && addB == 0 &&
           addA == 0;
  }
  bool operator==(const ColorTransform&) const = default;
  Rgba apply(Rgba c) const;
  // This transform applied after `inner`.
  ColorTransform after(const ColorTransform& inner) const;
  // True when everything drawn through it is fully transparent.
  bool hidesEverything() const { return mulA <= 0 && addA <= 0; }
};

// For keeping things made per colour transform.
inline size_t hashOf(const ColorTransform& c) {
  size_t h = 0;
  for (const float f : {c.mulR, c.mulG, c.mulB, c.mulA, c.addR, c.addG, c.addB, c.addA}) {
    h = h * 0x9E3779B97F4A7C15ull + std::hash<float>()(f);
  }
  return h;
}

bool readRect(ByteReader& in, Rect& out);
// A MATRIX record as a QTransform from the object's space to its parent's,
// both in twips.
bool readMatrix(ByteReader& in, QTransform& out);
bool readColorTransform(ByteReader& in, ColorTransform& out, bool withAlpha);
bool readRgb(ByteReader& in, Rgba& out);
bool readRgba(ByteReader& in, Rgba& out);
// A NUL-terminated string; without its NUL, the rest of the bytes.
bool readString(ByteReader& in, std::string& out);
// A tag header, short or long form: the tag's code and its body's length.
bool readTagHeader(ByteReader& in, uint16_t& code, uint32_t& length);

}  // namespace swf
