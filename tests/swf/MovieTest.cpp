/*
 * Tests for swf::Movie loading and the readers beneath it. Each test builds a movie with the
 * fixtures' TagStream and writeMovie, loads it, and checks the parsed header, tag index, frame
 * count, background and truncation flag. Uncompressed ('F'), zlib ('C') and LZMA ('Z') containers
 * must read alike. Bad input must either come back null with a non-empty reason or load only what
 * actually arrived. The decompressors' output caps and ByteReader's bounds checks are also tested
 * directly.
 */
#include <gtest/gtest.h>

#include <random>

#include "Fixtures.h"
#include "swf/Limits.h"
#include "swf/read/ByteReader.h"
#include "swf/read/Decompress.h"
#include "swf/read/Movie.h"

using namespace swfwriter;

namespace {

// Drops the reason out-parameter; tests that check the reason call swf::Movie::load themselves.
std::shared_ptr<const swf::Movie> load(const Bytes& b) { return swf::Movie::load(b); }

}  // namespace

TEST(MovieHeader, ReadsEveryContainerAlike) {
  for (char kind : {'F', 'C', 'Z'}) {
    SCOPED_TRACE(kind);
    TagStream t;
    t.background({0x12, 0x34, 0x56});
    for (int i = 0; i < 7; ++i) t.showFrame();
    // The stage rectangle is given as xMin, xMax, yMin, yMax, as the next test's checks confirm.
    const Bytes file = writeMovie(t, {kind, 9, {0, 6400, 0, 4800}, 29.97});
    const auto movie = load(file);
    ASSERT_TRUE(movie);
    const swf::MovieHeader& h = movie->header();
    EXPECT_EQ(h.compression, kind == 'F' ? swf::Compression::None
                             : kind == 'C' ? swf::Compression::Zlib
                                           : swf::Compression::Lzma);
    EXPECT_EQ(h.version, 9);
    EXPECT_EQ(h.stage.xMax, 6400);
    EXPECT_EQ(h.stage.yMax, 4800);
    // The header stores the rate in 8.8 fixed point, so 29.97 comes back only to within 1/256.
    EXPECT_NEAR(h.frameRate(), 29.97, 1.0 / 256);
    EXPECT_EQ(movie->frameCount(), 7);
    EXPECT_EQ(movie->background(), (swf::Rgb{0x12, 0x34, 0x56}));
    EXPECT_FALSE(movie->truncated());
    // data() holds everything after the 8-byte signature, version and FileLength, decompressed
    // where needed, so adding 8 gives the declared length.
    EXPECT_EQ(movie->data().size() + 8, h.fileLength);
  }
}

TEST(MovieHeader, NegativeAndWideStageCoordinates) {
  TagStream t;
  t.showFrame();
  // Negative and six-digit values force the stage rectangle's shared bit width wide and exercise
  // sign extension.
  const auto movie = load(writeMovie(t, {'F', 10, {-2000, 300000, -150, 90000}, 12}));
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->header().stage.xMin, -2000);
  EXPECT_EQ(movie->header().stage.xMax, 300000);
  EXPECT_EQ(movie->header().stage.yMin, -150);
  EXPECT_EQ(movie->header().stage.yMax, 90000);
}

TEST(MovieTags, IndexesShortAndLongTagsAndSkipsUnknownOnes) {
  TagStream t;
  t.tag(777, {1, 2, 3});             // unknown, short header
  // Short tag headers hold lengths up to 62 only, so 100 bytes forces the long form.
  t.tag(778, Bytes(100, 0xAB));      // unknown, needs the long header
  t.tag(tags::ShowFrame, {}, true);  // a known tag in long form still counts
  const auto movie = load(writeMovie(t));
  ASSERT_TRUE(movie);
  ASSERT_EQ(movie->tags().size(), 4u);  // with End
  EXPECT_EQ(movie->tags()[0].code, 777);
  EXPECT_EQ(movie->tags()[0].length, 3u);
  EXPECT_EQ(movie->tags()[1].length, 100u);
  // offset points at the tag's body inside data(), past its header.
  EXPECT_EQ(movie->data()[movie->tags()[1].offset], 0xAB);
  EXPECT_EQ(movie->frameCount(), 1);
  EXPECT_EQ(movie->background(), (swf::Rgb{255, 255, 255}));  // none set: white
}

TEST(MovieFrames, DeclaredCountWinsForCompleteMovies) {
  auto movieWith = [](int shown, int declared) {
    TagStream t;
    for (int i = 0; i < shown; ++i) t.showFrame();
    return load(writeMovie(t, {'F', 10, {0, 20, 0, 20}, 12, declared}));
  };
  // One ShowFrame is present, yet the declared 50 is reported.
  EXPECT_EQ(movieWith(1, 50)->frameCount(), 50);
  // A declared count of 0 falls back to the frames present, and at least one.
  EXPECT_EQ(movieWith(2, 0)->frameCount(), 2);
  // Zero frames shown and zero declared still gives 1.
  EXPECT_EQ(movieWith(0, 0)->frameCount(), 1);
}

TEST(MovieFrames, TruncatedMoviePlaysTheFramesThatArrived) {
  for (char kind : {'F', 'C', 'Z'}) {
    SCOPED_TRACE(kind);
    TagStream t;
    for (int i = 0; i < 40; ++i) {
      t.tag(900, Bytes(200, static_cast<uint8_t>(i)));
      t.showFrame();
    }
    const Bytes whole = writeMovie(t, {kind, 10, {0, 20, 0, 20}, 12});
    // Cut the file in the middle: fewer frames, never more than declared.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    const auto movie = load(cut);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->truncated());
    EXPECT_GT(movie->frameCount(), 0);
    EXPECT_LT(movie->frameCount(), 40);
  }
}

TEST(MovieBadInput, IsRefusedCleanly) {
  const Bytes good = framesMovie(3);
  std::mt19937 rng(7);
  Bytes random(4096);
  for (auto& b : random) b = static_cast<uint8_t>(rng());
  Bytes randomAfterSignature = random;
  randomAfterSignature[0] = 'C';
  randomAfterSignature[1] = 'W';
  randomAfterSignature[2] = 'S';

  // Every case must be refused, and each must leave a reason.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"signature only", {'F', 'W', 'S'}},
      {"eight bytes", {'F', 'W', 'S', 10, 8, 0, 0, 0}},
      {"not a movie", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
      {"random bytes", random},
      {"random zlib stream", randomAfterSignature},
      {"header cut before the frame count", Bytes(good.begin(), good.begin() + 12)},
      {"no frame arrived", Bytes(good.begin(), good.begin() + 16)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::string why;
    EXPECT_EQ(swf::Movie::load(bytes, &why), nullptr);
    EXPECT_FALSE(why.empty());
  }
}

TEST(MovieBadInput, HugeDeclaredLengthOnASmallFile) {
  for (char kind : {'F', 'C', 'Z'}) {
    SCOPED_TRACE(kind);
    Bytes file = framesMovie(2, kind);
    // Bytes 4..7 are FileLength, little-endian, so this declares 4294967295.
    file[4] = file[5] = file[6] = file[7] = 0xFF;  // FileLength 4 GB
    const auto movie = load(file);
    ASSERT_TRUE(movie);  // the frames are all there, only the length lies
    EXPECT_EQ(movie->frameCount(), 2);
    // The data reflects the bytes really present, not the declared length.
    EXPECT_LT(movie->data().size(), 1000u);
  }
}

TEST(MovieBadInput, TagLengthPointingPastTheEnd) {
  TagStream t;
  t.showFrame();
  Bytes file = writeMovie(t);
  // Append a long tag header that claims a gigabyte.
  file.insert(file.end() - 2, {0x3F, 0x03, 0x00, 0x00, 0x00, 0x40});
  // Only FileLength's low byte is rewritten, which assumes this tiny file stays under 256 bytes.
  file[4] = static_cast<uint8_t>(file.size());
  const auto movie = load(file);
  ASSERT_TRUE(movie);
  EXPECT_TRUE(movie->truncated());
  EXPECT_EQ(movie->frameCount(), 1);
}

TEST(MovieBadInput, MillionsOfEmptyTagsAreCutOff) {
  // 5 million ShowFrame tags: 10 MB that compress to a few kilobytes.
  TagStream t;
  for (int i = 0; i < 5'000'000; ++i) t.showFrame();
  const auto movie = load(writeMovie(t, {'C', 10, {0, 20, 0, 20}, 12, 65535}));
  ASSERT_TRUE(movie);
  // Indexing stops at kMaxTags. All of those tags are ShowFrames, so the frame count equals the
  // cap rather than the declared 65535.
  EXPECT_EQ(movie->tags().size(), swf::limits::kMaxTags);
  EXPECT_TRUE(movie->truncated());
  EXPECT_EQ(static_cast<size_t>(movie->frameCount()), swf::limits::kMaxTags);
}

TEST(Decompress, StopsAtTheLimitAndAtDamage) {
  const Bytes zeros(1 << 20, 0);
  const Bytes packed = writeMovie([&] {
    TagStream t;
    t.tag(900, zeros);
    return t;
  }(), {'C'});
  // The zlib stream begins right after the 8-byte header.
  const std::span<const uint8_t> stream(packed.data() + 8, packed.size() - 8);
  // The second argument caps the output size.
  EXPECT_EQ(swf::inflateZlib(stream, 1000).size(), 1000u);
  // The uncapped output is more than the 1 MiB body, because it also holds the rest of the header
  // and the tag headers.
  EXPECT_GT(swf::inflateZlib(stream, SIZE_MAX).size(), zeros.size());
  // Two bytes are only the zlib header, so they yield nothing.
  EXPECT_TRUE(swf::inflateZlib(stream.first(2), 1000).empty());
  // Cut off half way: what came before the cut.
  const std::vector<uint8_t> cut = swf::inflateZlib(stream.first(stream.size() / 2), SIZE_MAX);
  EXPECT_GT(cut.size(), 1000u);
  EXPECT_LT(cut.size(), zeros.size());

  const Bytes lz = writeMovie([&] {
    TagStream t;
    t.tag(900, zeros);
    return t;
  }(), {'Z'});
  // LZMA movies carry 12 bytes before the stream: the 8-byte header plus a 4-byte compressed
  // length. The stream opens with 5 property bytes.
  const std::span<const uint8_t> lzStream(lz.data() + 12, lz.size() - 12);
  EXPECT_EQ(swf::decodeSwfLzma(lzStream, 1000).size(), 1000u);
  // Properties asking for a 4 GB dictionary: the output never needs more
  // than its own size, so the stream still decodes.
  Bytes hostile(lzStream.begin(), lzStream.end());
  // Property bytes 1..4 are the dictionary size.
  hostile[1] = hostile[2] = hostile[3] = hostile[4] = 0xFF;
  EXPECT_EQ(swf::decodeSwfLzma(hostile, 1 << 20).size(), 1u << 20);
  // Impossible literal/position properties: nothing at all.
  hostile[0] = 0xFF;
  EXPECT_TRUE(swf::decodeSwfLzma(hostile, 1 << 20).empty());
}

TEST(ByteReader, NeverReadsPastTheEnd) {
  // 0xB4 is 10110100: the first 3 bits give 5, and the remaining 5 give signed -12.
  const uint8_t data[] = {0xB4, 0x01, 0x02};
  swf::ByteReader r(data);
  uint32_t bits = 0;
  int32_t sbits = 0;
  ASSERT_TRUE(r.readUBits(3, bits));
  EXPECT_EQ(bits, 0b101u);
  ASSERT_TRUE(r.readSBits(5, sbits));
  EXPECT_EQ(sbits, -12);  // 10100
  uint16_t u16 = 0;
  // Bytes 0x01, 0x02 read little-endian give 0x0201.
  ASSERT_TRUE(r.readU16(u16));
  EXPECT_EQ(u16, 0x0201);
  uint8_t u8 = 0;
  EXPECT_FALSE(r.readU8(u8));
  EXPECT_FALSE(r.readUBits(1, bits));
  EXPECT_FALSE(r.skip(1));
  // Failed reads leave the position where it was.
  EXPECT_EQ(r.position(), 3u);

  swf::ByteReader s(data);
  // The failed 25-bit read consumes nothing, so the 24-bit read still starts at bit 0.
  EXPECT_FALSE(s.readUBits(25, bits));  // only 24 bits there
  EXPECT_TRUE(s.readUBits(24, bits));
}
