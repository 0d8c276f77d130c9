#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace swf {

enum class Compression { None, Zlib, Lzma };

// A rectangle in twips (1/20 pixel), as the format stores it.
struct Rect {
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  int64_t width() const { return int64_t{xMax} - xMin; }
  int64_t height() const { return int64_t{yMax} - yMin; }
};

struct Rgb {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Rgb&) const = default;
};

struct MovieHeader {
  Compression compression = Compression::None;
  uint8_t version = 0;
  uint32_t fileLength = 0;  // as declared: the uncompressed size of the whole file
  Rect stage;
  uint16_t frameRate88 = 0;  // 8.8 fixed point frames per second
  uint16_t frameCount = 0;

  double frameRate() const { return frameRate88 / 256.0; }
};

// One tag of a tag stream: its code and where its body lies in Movie::data().
struct TagRecord {
  uint16_t code = 0;
  uint32_t offset = 0;
  uint32_t length = 0;
};

// A loaded movie: the header, the uncompressed bytes and the index of its
// top-level tags. Immutable once loaded, so players can share it.
class Movie {
 public:
  // Reads a whole SWF file (FWS, CWS or ZWS). Returns null, with a short
  // reason in `error`, for bytes that are not a playable movie.
  static std::shared_ptr<const Movie> load(std::span<const uint8_t> file,
                                           std::string* error = nullptr);

  const MovieHeader& header() const { return header_; }
  // The file after its 8-byte signature, version and length, uncompressed.
  std::span<const uint8_t> data() const { return data_; }
  const std::vector<TagRecord>& tags() const { return tags_; }

  // The stage colour: the first SetBackgroundColor tag, white without one.
  Rgb background() const { return background_; }
  // The number of frames the movie plays: the declared count for a complete
  // movie, the frames that arrived for a truncated one. At least 1.
  int frameCount() const { return frameCount_; }
  // True when the tag stream stops before its End tag.
  bool truncated() const { return truncated_; }

 private:
  static std::shared_ptr<const Movie> loadUnchecked(std::span<const uint8_t> file, std::string* error);

  MovieHeader header_;
  std::vector<uint8_t> data_;
  std::vector<TagRecord> tags_;
  Rgb background_;
  int frameCount_ = 0;
  bool truncated_ = false;
};

}  // namespace swf
