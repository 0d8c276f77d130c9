/*
 * Decodes the records that tag bodies are built from on top of ByteReader, and does the arithmetic
 * on colour transforms. The bit-packed readers (rectangle, matrix, colour transform) read a field
 * width first. They end by realigning, so the next record starts on a whole byte. The byte readers
 * rely on ByteReader realigning by itself.
 */
#include "swf/read/Records.h"

#include <algorithm>
#include <cmath>

namespace swf {
namespace {

// Rounds, then clamps: 127.5 gives 128, 300.4 gives 255 and -3 gives 0.
uint8_t channel(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

Rgba ColorTransform::apply(Rgba c) const {
  return {channel(c.r * mulR + addR), channel(c.g * mulG + addG), channel(c.b * mulB + addB),
          channel(c.a * mulA + addA)};
}

// Expands mul*(innerMul*c + innerAdd) + add. For example, an inner add of 10 under an outer mul of
// 0.5 and add of 5 gives an add of 10. No clamping happens between the two steps here, unlike two
// separate calls to apply.
ColorTransform ColorTransform::after(const ColorTransform& inner) const {
  return {mulR * inner.mulR,         mulG * inner.mulG,         mulB * inner.mulB,
          mulA * inner.mulA,         mulR * inner.addR + addR,  mulG * inner.addG + addG,
          mulB * inner.addB + addB,  mulA * inner.addA + addA};
}

bool readRect(ByteReader& in, Rect& r) {
  uint32_t bits;
  if (!in.readUBits(5, bits)) return false;
  const bool ok = in.readSBits(bits, r.xMin) && in.readSBits(bits, r.xMax) && in.readSBits(bits, r.yMin) &&
                  in.readSBits(bits, r.yMax);
  // Realigns even after a failed field, so the position never sits mid-byte.
  in.alignByte();
  return ok;
}

bool readMatrix(ByteReader& in, QTransform& out) {
  // Identity defaults stand for the scale and skew pairs whose flag bit is 0.
  double scaleX = 1, scaleY = 1, skew0 = 0, skew1 = 0;
  uint32_t flag, bits;
  auto fixed = [&](double& v) {
    int32_t raw;
    if (!in.readSBits(bits, raw)) return false;
    // 16.16 fixed point: a raw 65536 is 1.0 and 32768 is 0.5.
    v = raw / 65536.0;
    return true;
  };
  if (!in.readUBits(1, flag)) return false;
  // One 5-bit width serves both fields of the pair.
  if (flag && !(in.readUBits(5, bits) && fixed(scaleX) && fixed(scaleY))) return false;
  if (!in.readUBits(1, flag)) return false;
  if (flag && !(in.readUBits(5, bits) && fixed(skew0) && fixed(skew1))) return false;
  int32_t tx, ty;
  if (!(in.readUBits(5, bits) && in.readSBits(bits, tx) && in.readSBits(bits, ty))) return false;
  in.alignByte();
  // Translation stays in twips, with no conversion.
  out = QTransform(scaleX, skew0, skew1, scaleY, tx, ty);
  return true;
}

bool readColorTransform(ByteReader& in, ColorTransform& out, bool withAlpha) {
  uint32_t hasAdd, hasMul, bits;
  if (!(in.readUBits(1, hasAdd) && in.readUBits(1, hasMul) && in.readUBits(4, bits))) return false;
  // 256 is 1.0 in 8.8 fixed point. Without alpha, v[3] stays 256, so mulA stays 1 and addA stays
  // 0.
  int32_t v[4] = {256, 256, 256, 256};
  const int n = withAlpha ? 4 : 3;
  out = {};
  if (hasMul) {
    for (int i = 0; i < n; ++i) {
      if (!in.readSBits(bits, v[i])) return false;
    }
    // A raw 128 gives 0.5.
    out.mulR = v[0] / 256.0f;
    out.mulG = v[1] / 256.0f;
    out.mulB = v[2] / 256.0f;
    out.mulA = v[3] / 256.0f;
  }
  if (hasAdd) {
    int32_t a[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
      if (!in.readSBits(bits, a[i])) return false;
    }
    out.addR = static_cast<float>(a[0]);
    out.addG = static_cast<float>(a[1]);
    out.addB = static_cast<float>(a[2]);
    out.addA = static_cast<float>(a[3]);
  }
  in.alignByte();
  return true;
}

bool readRgb(ByteReader& in, Rgba& out) {
  // RGB records carry no alpha, so the colour is made opaque.
  out.a = 255;
  return in.readU8(out.r) && in.readU8(out.g) && in.readU8(out.b);
}

bool readRgba(ByteReader& in, Rgba& out) { return in.readU8(out.r) && in.readU8(out.g) && in.readU8(out.b) && in.readU8(out.a); }

bool readString(ByteReader& in, std::string& out) {
  out.clear();
  uint8_t c;
  while (in.readU8(c)) {
    if (c == 0) return true;
    out.push_back(static_cast<char>(c));
  }
  return !out.empty() || in.atEnd();
}

bool readTagHeader(ByteReader& in, uint16_t& code, uint32_t& length) {
  uint16_t codeAndLength;
  if (!in.readU16(codeAndLength)) return false;
  // The top 10 bits are the code and the low 6 are the length. For example, 0x0043 gives code 1
  // and length 3. A length field of 0x3F means a 32-bit length follows, so the short form holds at
  // most 62 bytes.
  code = codeAndLength >> 6;
  length = codeAndLength & 0x3F;
  return length != 0x3F || in.readU32(length);
}

}  // namespace swf
