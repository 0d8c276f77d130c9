#pragma once

// A small SWF writer for fixtures and the bundled movies: tags are built as
// bytes, shapes from pen moves, the file wrapped as FWS, CWS or ZWS.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace swfwriter {

using Bytes = std::vector<uint8_t>;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Twips rectangle as the header and shape bounds store it.
struct TwipsRect {
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// A 2x3 matrix: scale/rotate as doubles, translation in twips.
struct Matrix {
  double scaleX = 1, scaleY = 1, rotateSkew0 = 0, rotateSkew1 = 0;
  int32_t translateX = 0, translateY = 0;
  static Matrix translate(int32_t x, int32_t y) { return {1, 1, 0, 0, x, y}; }
};

struct ColorTransform {
  // Multiply terms in 1/256 (256 = unchanged), add terms -255..255.
  int16_t mulR = 256, mulG = 256, mulB = 256, mulA = 256;
  int16_t addR = 0, addG = 0, addB = 0, addA = 0;
};

// Packs bit fields most significant bit first, as the format wants.
class BitWriter {
 public:
  void ub(uint32_t value, int bits);
  void sb(int32_t value, int bits);
  void fb(double value, int bits);  // 16.16 fixed point
  void align();
  Bytes& bytes() {
    align();
    return bytes_;
  }
  static int bitsForSigned(int32_t value);
  static int bitsForUnsigned(uint32_t value);

 private:
  Bytes bytes_;
  int used_ = 8;  // bits used in the last byte
};

void putU8(Bytes& b, uint8_t v);
void putU16(Bytes& b, uint16_t v);
void putU32(Bytes& b, uint32_t v);
void putString(Bytes& b, const std::string& s);  // NUL-terminated
void putRect(Bytes& b, const TwipsRect& r);
void putMatrix(Bytes& b, const Matrix& m);
void putColorTransform(Bytes& b, const ColorTransform& c);  // with alpha

struct GradientStop {
  uint8_t ratio;
  Rgba color;
};

struct FillStyle {
  enum Type : uint8_t {
    Solid = 0x00, Linear = 0x10, Radial = 0x12, Focal = 0x13,
    // Bitmaps: repeating or clipped, smoothed or with hard pixels.
    BitmapRepeat = 0x40, BitmapClip = 0x41, BitmapRepeatHard = 0x42, BitmapClipHard = 0x43
  };
  Type type = Solid;
  Rgba color;
  // Gradients: maps the -16384..16384 gradient square; bitmaps: maps bitmap
  // pixels to shape twips.
  Matrix gradientMatrix;
  std::vector<GradientStop> stops;
  uint8_t spread = 0, interpolation = 0;
  double focalPoint = 0;

  uint16_t bitmapId = 0;

  static FillStyle solid(Rgba c) { return {Solid, c, {}, {}, 0, 0, 0}; }
  static FillStyle bitmap(Type type, uint16_t id, const Matrix& m) {
    FillStyle f;
    f.type = type;
    f.bitmapId = id;
    f.gradientMatrix = m;
    return f;
  }
  bool isBitmap() const { return type >= BitmapRepeat; }
};

struct LineStyle {
  uint16_t width = 20;
  Rgba color;
  // DefineShape4 only: caps (0 round, 1 none, 2 square), join (0 round,
  // 1 bevel, 2 miter), no-scale flags and a fill inside the stroke.
  uint8_t startCap = 0, endCap = 0, join = 0;
  double miterLimit = 3;
  bool noHScale = false, noVScale = false, noClose = false;
  std::optional<FillStyle> fill;

  static LineStyle solid(uint16_t width, Rgba color) {
    LineStyle l;
    l.width = width;
    l.color = color;
    return l;
  }
};

// A shape drawn with pen moves; encoded as DefineShape 1 to 4.
class ShapeBuilder {
 public:
  int addFill(const FillStyle& f);  // 1-based index
  int addLine(const LineStyle& l);
  void setFill0(int index);
  void setFill1(int index);
  void setLine(int index);
  void moveTo(int32_t x, int32_t y);
  void lineTo(int32_t x, int32_t y);
  void curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y);
  // Starts new fill and line arrays (DefineShape 2 and up): styles added
  // after this are numbered from 1 again and the current styles are none.
  void newStyles();

  // Closed outlines drawn clockwise on screen (y grows downwards), so the
  // inside lies to the right of each edge: fill style 1.
  void rect(int32_t x, int32_t y, int32_t w, int32_t h, int fill, int line = 0);
  void circle(int32_t cx, int32_t cy, int32_t r, int fill, int line = 0);

  // The body of a DefineShape tag of `version` (1-4) with this id.
  Bytes encode(int version, uint16_t id) const;
  // The body of a DefineMorphShape (version 1) or DefineMorphShape2 (2)
  // from this shape at the start and `end` at the end: the same styles
  // (paired by number, the first group only) and the same edges, in order.
  Bytes encodeMorph(const ShapeBuilder& end, int version, uint16_t id) const;
  // A font glyph: the SHAPE record alone (one fill, index 1; no lines).
  Bytes encodeGlyph() const;
  TwipsRect bounds() const;

 private:
  struct Op {
    enum Kind { Style, Move, Line, Curve, NewStyles } kind;
    int32_t a = 0, b = 0, c = 0, d = 0;  // coordinates, or the style fields
    int fill0 = -1, fill1 = -1, line = -1;
  };
  struct StyleGroup {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
  };
  std::vector<Op> ops_;
  std::vector<StyleGroup> groups_{1};
  // The shape records (without styles: the moves and edges alone), then
  // the end record's caller adds; `newStyles` writes a new style group.
  void writeRecords(BitWriter& w, const int& fillBits, const int& lineBits, bool withStyles,
                    const std::function<void(BitWriter&)>& newStyles) const;
  int32_t penX_ = 0, penY_ = 0;
  TwipsRect bounds_{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
  void grow(int32_t x, int32_t y, int32_t margin = 0);
};

// Tag codes used by the writer.
namespace tags {
inline constexpr uint16_t End = 0, ShowFrame = 1, DefineShape = 2, PlaceObject = 4, RemoveObject = 5,
                          DefineBits = 6, JPEGTables = 8, DefineBitsLossless = 20, DefineBitsJPEG2 = 21,
                          DefineBitsJPEG3 = 35, DefineBitsLossless2 = 36, DefineBitsJPEG4 = 90,
                          SetBackgroundColor = 9, DoAction = 12, DefineShape2 = 22, PlaceObject2 = 26,
                          RemoveObject2 = 28, DefineShape3 = 32, DefineSprite = 39, FrameLabel = 43,
                          FileAttributes = 69, PlaceObject3 = 70, Metadata = 77, DefineShape4 = 83,
                          DefineMorphShape = 46, DefineMorphShape2 = 84;
}

// One character of a button and the states it shows in.
struct ButtonRecord {
  enum State : uint8_t { Up = 1, Over = 2, Down = 4, Hit = 8 };
  uint8_t states = Up;
  uint16_t character = 0;
  uint16_t depth = 1;
  Matrix matrix;
  ColorTransform colors;  // DefineButton2 only
};
// DefineButton2 actions and the transitions (and key) that run them; the
// condition bits as stored, first byte high (0x0800: released over it).
struct ButtonCondition {
  uint16_t conditions = 0x0800;
  uint8_t key = 0;
  Bytes actions;  // ending with ActionEnd is the writer's
};

// A sequence of tags: a movie's main timeline or a sprite's.
class TagStream {
 public:
  // A raw tag; the long header form when asked or when the body needs it.
  void tag(uint16_t code, const Bytes& body, bool longForm = false);
  void showFrame();
  void background(Rgba c);
  void defineShape(uint16_t id, const ShapeBuilder& shape, int version = 3);
  void place(uint16_t depth, uint16_t id, const Matrix& m = {});
  void placeObject2(uint16_t depth, int id /* -1: none */, const Matrix* m, const ColorTransform* cx,
                    int ratio = -1, const std::string& name = {}, int clipDepth = -1, bool move = false);
  void moveTo(uint16_t depth, const Matrix& m);
  void remove(uint16_t depth);
  void frameLabel(const std::string& label);
  void doAction(const Bytes& actions);
  void defineSprite(uint16_t id, const TagStream& timeline);
  void defineMorphShape(uint16_t id, const ShapeBuilder& start, const ShapeBuilder& end, int version = 1);
  // DefineButton: its actions run on release over it.
  void defineButton(uint16_t id, const std::vector<ButtonRecord>& records, const Bytes& actions);
  void defineButton2(uint16_t id, bool trackAsMenu, const std::vector<ButtonRecord>& records,
                     const std::vector<ButtonCondition>& conditions);
  // The colour transform (without alpha) of a DefineButton's characters.
  void defineButtonCxform(uint16_t id, const ColorTransform& colors);
  // Bitmaps (see ImageData.h for making their bytes). DefineBits takes a
  // JPEG without its tables, which go into the one JPEGTables tag.
  void jpegTables(const Bytes& tables);
  void defineBits(uint16_t id, const Bytes& jpegWithoutTables);
  // JPEG, PNG or GIF bytes as they are.
  void defineBitsJpeg2(uint16_t id, const Bytes& imageData);
  // Version 3 or 4 (with a deblocking value): the image data and an alpha
  // plane of a byte per pixel, compressed here (empty: none).
  void defineBitsJpeg3(uint16_t id, const Bytes& imageData, const Bytes& alphaPlane, int version = 3,
                       uint16_t deblocking = 0);
  // A DefineBitsLossless (version 1) or DefineBitsLossless2 (version 2) body
  // made by losslessBody().
  void defineBitsLossless(const Bytes& body, int version);

  int frames() const { return frames_; }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  int frames_ = 0;
};

// Action bytes for DoAction (ending with ActionEnd is the caller's choice).
namespace actions {
Bytes stop();
Bytes play();
Bytes nextFrame();
Bytes previousFrame();
Bytes gotoFrame(uint16_t frame);
Bytes gotoLabel(const std::string& label);
Bytes end();
}  // namespace actions

struct MovieOptions {
  char compression = 'F';  // 'F', 'C' (zlib) or 'Z' (LZMA)
  uint8_t version = 10;
  TwipsRect stage{0, 11000, 0, 8000};  // 550 x 400 pixels
  double frameRate = 24;
  int frameCount = -1;  // -1: the frames written
};

// The whole file: header, the timeline's tags and End, compressed as asked.
Bytes writeMovie(const TagStream& timeline, const MovieOptions& options = {});

bool writeFile(const std::string& path, const Bytes& bytes);

Bytes zlibCompress(const Bytes& data);

}  // namespace swfwriter
