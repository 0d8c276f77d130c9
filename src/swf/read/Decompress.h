#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "swf/Limits.h"

namespace swf {

// Inflates a zlib stream into at most `limit` bytes. A truncated or damaged
// stream gives what could be decoded before the damage; the output buffer
// grows with what is produced, never with what a header claims.
std::vector<uint8_t> inflateZlib(std::span<const uint8_t> input, size_t limit);

// Inflates a zlib stream into `out`, which it fills at most. Returns how
// many bytes it wrote: fewer than asked when the stream is short or damaged.
size_t inflateZlibInto(std::span<const uint8_t> input, std::span<uint8_t> out);

// A zlib stream inflated piece by piece, so that a large picture need not
// be inflated whole before it is converted.
class InflateStream {
 public:
  explicit InflateStream(std::span<const uint8_t> input);
  ~InflateStream();
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  // Fills `out`; returns how many bytes it wrote, fewer when the stream
  // ended or is damaged.
  size_t read(std::span<uint8_t> out);

 private:
  struct State;
  State* state_;
};

// Decodes the LZMA payload of a ZWS movie (5 property bytes, then the raw
// stream) into at most `limit` bytes, with the same rules as inflateZlib.
std::vector<uint8_t> decodeSwfLzma(std::span<const uint8_t> input, size_t limit);

}  // namespace swf
