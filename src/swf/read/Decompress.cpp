#include "swf/read/Decompress.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace swf {
namespace {

constexpr size_t kFirstChunk = size_t{64} << 10;

// Grows `out` by one step towards `limit`.
void grow(std::vector<uint8_t>& out, size_t used, size_t limit) {
  const size_t want = std::max(kFirstChunk, used * 2);
  out.resize(std::min(want, limit));
}

}  // namespace

struct InflateStream::State {
  z_stream zs{};
  std::span<const uint8_t> input;
  size_t inPos = 0;
  bool started = false;  // inflateInit succeeded: inflateEnd is owed
  bool ok = false;       // more may come
};

InflateStream::InflateStream(std::span<const uint8_t> input) : state_(new State) {
  state_->input = input;
  state_->started = !input.empty() && inflateInit(&state_->zs) == Z_OK;
  state_->ok = state_->started;
}

InflateStream::~InflateStream() {
  if (state_->started) inflateEnd(&state_->zs);
  delete state_;
}

size_t InflateStream::read(std::span<uint8_t> out) {
  State& s = *state_;
  size_t used = 0;
  while (s.ok && used < out.size()) {
    const size_t inChunk = std::min<size_t>(s.input.size() - s.inPos, UINT_MAX);
    const size_t outChunk = std::min<size_t>(out.size() - used, UINT_MAX);
    s.zs.next_in = const_cast<Bytef*>(s.input.data() + s.inPos);
    s.zs.avail_in = static_cast<uInt>(inChunk);
    s.zs.next_out = out.data() + used;
    s.zs.avail_out = static_cast<uInt>(outChunk);
    const int rc = inflate(&s.zs, Z_NO_FLUSH);
    s.inPos += inChunk - s.zs.avail_in;
    used += outChunk - s.zs.avail_out;
    const bool progress = inChunk != s.zs.avail_in || outChunk != s.zs.avail_out;
    // The end of the stream, damage, or input that ran out: nothing more.
    if (rc != Z_OK || !progress) s.ok = false;
  }
  return used;
}

std::vector<uint8_t> inflateZlib(std::span<const uint8_t> input, size_t limit) {
  limit = std::min(limit, limits::kMaxMovieBytes);
  std::vector<uint8_t> out;
  if (limit == 0 || input.empty()) return out;
  InflateStream stream(input);
  size_t used = 0;
  while (used < limit) {
    grow(out, used, limit);
    used += stream.read(std::span(out).subspan(used));
    if (used < out.size()) break;  // the stream ended, or broke off, short of the room
  }
  out.resize(used);
  return out;
}

size_t inflateZlibInto(std::span<const uint8_t> input, std::span<uint8_t> out) {
  InflateStream stream(input);
  return stream.read(out);
}

std::vector<uint8_t> decodeSwfLzma(std::span<const uint8_t> input, size_t limit) {
  limit = std::min(limit, limits::kMaxMovieBytes);
  std::vector<uint8_t> out;
  if (limit == 0 || input.size() < 5) return out;

  // The .lzma ("alone") container is the SWF payload with the uncompressed
  // size inserted after the 5 property bytes; with the size known, the
  // decoder stops there whether or not the stream carries an end marker.
  uint8_t header[13];
  std::memcpy(header, input.data(), 5);
  // A dictionary larger than the whole output is never used, so a small
  // movie does not get to ask for hundreds of megabytes of it.
  const uint32_t dictionary = static_cast<uint32_t>(header[1]) | (static_cast<uint32_t>(header[2]) << 8) |
                              (static_cast<uint32_t>(header[3]) << 16) | (static_cast<uint32_t>(header[4]) << 24);
  const uint32_t needed = static_cast<uint32_t>(std::max<size_t>(limit, 4096));
  if (dictionary > needed) {
    for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<uint8_t>(needed >> (8 * i));
  }
  for (int i = 0; i < 8; ++i) header[5 + i] = static_cast<uint8_t>(uint64_t{limit} >> (8 * i));

  lzma_stream ls = LZMA_STREAM_INIT;
  // The memory limit refuses absurd dictionary sizes in hostile properties.
  if (lzma_alone_decoder(&ls, uint64_t{512} << 20) != LZMA_OK) return out;

  size_t used = 0;
  lzma_ret rc = LZMA_OK;
  auto feed = [&](const uint8_t* data, size_t size) {
    ls.next_in = data;
    ls.avail_in = size;
    while (rc == LZMA_OK && used < limit) {
      if (used == out.size()) grow(out, used, limit);
      ls.next_out = out.data() + used;
      ls.avail_out = out.size() - used;
      const size_t room = ls.avail_out;
      rc = lzma_code(&ls, LZMA_RUN);
      used += room - ls.avail_out;
      if (ls.avail_in == 0 && ls.avail_out > 0) break;  // needs more input
    }
  };
  feed(header, sizeof header);
  feed(input.data() + 5, input.size() - 5);
  lzma_end(&ls);
  out.resize(used);
  return out;
}

}  // namespace swf
