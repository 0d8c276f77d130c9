/*
 * Turns a whole SWF file into a Movie. It checks the signature, reads the version and declared
 * length, and decompresses the body by the first letter. It then reads the stage rectangle, frame
 * rate and frame count, and walks the tag stream into an index of code, offset and length records
 * without decoding any tag body. The walk stops at End, at the tag limit, or at the first header
 * or body that runs past the data. Which of these happened decides whether the movie is truncated
 * and how many frames it plays.
 */
#include "swf/read/Movie.h"

#include <algorithm>
#include <new>

#include "swf/Limits.h"
#include "swf/read/ByteReader.h"
#include "swf/read/Decompress.h"
#include "swf/read/Records.h"
#include "swf/read/TagCodes.h"

namespace swf {
namespace {

constexpr size_t kSignatureSize = 8;  // "FWS", version, file length

// Always returns false, so callers write `return fail(...), nullptr` and the comma operator throws
// the false away.
bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

std::vector<uint8_t> uncompressedBody(std::span<const uint8_t> file, const MovieHeader& h) {
  // fileLength counts the 8 signature bytes, so 1000 gives a 992-byte body; a claim of 8 or less
  // gives 0, which makes both decoders return nothing.
  const size_t declared = h.fileLength > kSignatureSize ? h.fileLength - kSignatureSize : 0;
  switch (h.compression) {
    case Compression::None: {
      auto body = file.subspan(kSignatureSize);
      body = body.first(std::min(body.size(), limits::kMaxMovieBytes));
      return {body.begin(), body.end()};
    }
    case Compression::Zlib:
      // The declared size caps the output, so a stream cannot inflate past what the header claims.
      return inflateZlib(file.subspan(kSignatureSize), declared);
    case Compression::Lzma:
      // 4-byte compressed length (not needed), then properties and stream.
      if (file.size() < kSignatureSize + 4) return {};
      // A file of 8 to 11 bytes has no room for the length field and yields an empty body.
      return decodeSwfLzma(file.subspan(kSignatureSize + 4), declared);
  }
  return {};
}

}  // namespace

std::shared_ptr<const Movie> Movie::load(std::span<const uint8_t> file, std::string* error) {
  try {
    return loadUnchecked(file, error);
  } catch (const std::bad_alloc&) {
    fail(error, "out of memory");
    return nullptr;
  }
}

std::shared_ptr<const Movie> Movie::loadUnchecked(std::span<const uint8_t> file, std::string* error) {
  if (file.size() < kSignatureSize) return fail(error, "file too short"), nullptr;

  auto movie = std::make_shared<Movie>();
  MovieHeader& h = movie->header_;
  const uint8_t kind = file[0];
  // Bytes 1 and 2 are checked before the kind letter, so an unknown letter and a wrong tail give
  // the same reason.
  if (file[1] != 'W' || file[2] != 'S') return fail(error, "not a movie"), nullptr;
  if (kind == 'F') {
    h.compression = Compression::None;
  } else if (kind == 'C') {
    h.compression = Compression::Zlib;
  } else if (kind == 'Z') {
    h.compression = Compression::Lzma;
  } else {
    return fail(error, "not a movie"), nullptr;
  }
  h.version = file[3];
  h.fileLength = static_cast<uint32_t>(file[4]) | (static_cast<uint32_t>(file[5]) << 8) |
                 (static_cast<uint32_t>(file[6]) << 16) | (static_cast<uint32_t>(file[7]) << 24);

  // The body may be shorter than declared; that shortfall is weighed against sawEnd below.
  movie->data_ = uncompressedBody(file, h);
  ByteReader in(movie->data_);
  if (!readRect(in, h.stage) || !in.readU16(h.frameRate88) || !in.readU16(h.frameCount)) {
    return fail(error, "movie header incomplete"), nullptr;
  }

  int showFrames = 0;
  bool sawEnd = false;
  bool cutMidTag = false;
  bool haveBackground = false;
  while (!in.atEnd()) {
    // Hitting the tag limit counts as a cut, so such a movie is marked truncated and plays only
    // the frames indexed so far.
    if (movie->tags_.size() >= limits::kMaxTags) {
      cutMidTag = true;
      break;
    }
    uint16_t code;
    uint32_t length;
    if (!readTagHeader(in, code, length)) {
      cutMidTag = true;
      break;
    }
    const size_t offset = in.position();
    // A tag whose length runs past the data is not indexed, so every recorded offset plus length
    // lies inside data_.
    if (!in.skip(length)) {
      cutMidTag = true;
      break;
    }
    movie->tags_.push_back({code, static_cast<uint32_t>(offset), length});
    // End is indexed before the loop stops; bytes after it are ignored.
    if (code == tag::End) {
      sawEnd = true;
      break;
    }
    if (code == tag::ShowFrame) ++showFrames;
    // The check on length guarantees three readable bytes, since skip succeeded over the whole
    // body.
    if (code == tag::SetBackgroundColor && !haveBackground && length >= 3) {
      const uint8_t* rgb = movie->data_.data() + offset;
      movie->background_ = {rgb[0], rgb[1], rgb[2]};
      haveBackground = true;
    }
  }

  const size_t declaredBody = h.fileLength > kSignatureSize ? h.fileLength - kSignatureSize : 0;
  // A stream that stops cleanly at a tag boundary without End, yet is as long as declared, is not
  // truncated and keeps the header's frame count.
  movie->truncated_ = !sawEnd && (cutMidTag || movie->data_.size() < declaredBody);
  if (movie->truncated_) {
    movie->frameCount_ = showFrames;
    if (showFrames == 0) return fail(error, "movie truncated before its first frame"), nullptr;
  } else {
    // A complete movie declaring 0 frames plays its ShowFrame count, and at least 1.
    movie->frameCount_ = h.frameCount > 0 ? h.frameCount : std::max(showFrames, 1);
  }
  return movie;
}

}  // namespace swf
