/*
 * Turns Pixels into the byte layouts the writer's bitmap tags carry. encodeJpeg hands TurboJPEG a
 * packed RGB copy, and splitJpegTables can then cut the result into a table stream and an image
 * stream for JPEGTables plus DefineBits. encodePng builds a PNG by hand from chunks, each closed
 * by a zlib CRC. losslessBody writes an uncompressed header followed by one zlib block of pixels
 * in one of three layouts, and premultiplies colours by alpha only when version 2 keeps alpha.
 */
#include "ImageData.h"

#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace swfwriter {
namespace {

// Most significant byte first, as PNG needs; SWF fields use the little-endian putU16 and putU32
// instead.
void putBE32(Bytes& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

// The CRC covers the type and the data, counted from start, but not the length written before
// them.
void pngChunk(Bytes& out, const char type[4], const Bytes& data) {
  putBE32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBE32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Rounds c·a/255 to the nearest value: c=200, a=128 gives (25600+127)/255 = 100.
uint8_t premultiply(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }

}  // namespace

// Pitch 0 tells TurboJPEG the rows are packed at width × 3 bytes; chroma is subsampled 4:2:0. The
// library's buffer is copied into out and then freed whether or not compression succeeded, so a
// failure returns an empty vector.
Bytes encodeJpeg(const Pixels& p, int quality) {
  std::vector<unsigned char> rgb;
  rgb.reserve(p.rgba.size() * 3);
  for (const Rgba& c : p.rgba) rgb.insert(rgb.end(), {c.r, c.g, c.b});
  tjhandle h = tjInitCompress();
  if (!h) return {};
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  Bytes out;
  if (tjCompress2(h, rgb.data(), p.width, 0, p.height, TJPF_RGB, &jpeg, &size, TJSAMP_420, quality, 0) == 0) {
    out.assign(jpeg, jpeg + size);
  }
  tjFree(jpeg);
  tjDestroy(h);
  return out;
}

// Each marker segment is 0xFF, a marker byte and a big-endian length that counts itself but not
// the two marker bytes, hence the step of 2 + length. Both outputs get their own start marker so
// each stands alone as a stream.
void splitJpegTables(const Bytes& jpeg, Bytes& tables, Bytes& image) {
  tables = {0xFF, 0xD8};
  image = {0xFF, 0xD8};
  size_t p = 2;
  while (p + 4 <= jpeg.size() && jpeg[p] == 0xFF) {
    const uint8_t marker = jpeg[p + 1];
    const size_t length = size_t{jpeg[p + 2]} << 8 | jpeg[p + 3];
    if (marker == 0xDA) break;  // the scan and the rest stay with the image
    Bytes& to = marker == 0xDB || marker == 0xC4 ? tables : image;
    to.insert(to.end(), jpeg.begin() + p, jpeg.begin() + std::min(jpeg.size(), p + 2 + length));
    p += 2 + length;
  }
  // The scan and everything after it, including the file's own end marker, go to the image; min
  // keeps p inside the input.
  image.insert(image.end(), jpeg.begin() + std::min(p, jpeg.size()), jpeg.end());
  tables.insert(tables.end(), {0xFF, 0xD9});
}

Bytes encodePng(const Pixels& p) {
  Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  putBE32(header, static_cast<uint32_t>(p.width));
  putBE32(header, static_cast<uint32_t>(p.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  pngChunk(out, "IHDR", header);
  Bytes raw;
  for (int y = 0; y < p.height; ++y) {
    raw.push_back(0);  // no filter on this row
    for (int x = 0; x < p.width; ++x) {
      const Rgba& c = p.at(x, y);
      raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
    }
  }
  // Rows are a filter byte of 0 and then width × 4 bytes, all compressed as one zlib stream in a
  // single IDAT chunk.
  pngChunk(out, "IDAT", zlibCompress(raw));
  pngChunk(out, "IEND", {});
  return out;
}

Bytes redPixelGif() {
  // One image of 1 x 1, a two-colour table (red, black), LZW codes clear,
  // 0, end.
  return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
          0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
}

Bytes alphaPlane(const Pixels& p) {
  Bytes out;
  out.reserve(p.rgba.size());
  for (const Rgba& c : p.rgba) out.push_back(c.a);
  return out;
}

Bytes losslessBody(uint16_t id, const Pixels& p, LosslessFormat format, int version) {
  // Version 1 forces alpha to 255, so premultiplying leaves the colours unchanged there (c·255/255
  // = c).
  const bool alpha = version >= 2;
  Bytes body;
  putU16(body, id);
  putU8(body, static_cast<uint8_t>(format));
  putU16(body, static_cast<uint16_t>(p.width));
  putU16(body, static_cast<uint16_t>(p.height));
  Bytes data;
  auto stored = [&](const Rgba& c) {
    const uint8_t a = alpha ? c.a : 255;
    return Rgba{premultiply(c.r, a), premultiply(c.g, a), premultiply(c.b, a), a};
  };
  if (format == LosslessFormat::ColorMapped8) {
    std::map<std::tuple<uint8_t, uint8_t, uint8_t, uint8_t>, uint8_t> index;
    std::vector<Rgba> palette;
    Bytes rows;
    // Rows are padded to a multiple of four bytes: width 5 gives (5+3)&~3 = 8, so three pad bytes.
    const int rowBytes = (p.width + 3) & ~3;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const Rgba c = stored(p.at(x, y));
        const auto key = std::make_tuple(c.r, c.g, c.b, c.a);
        // Colours are keyed by their stored, premultiplied value, so plain colours that
        // premultiply alike share one entry.
        auto it = index.find(key);
        if (it == index.end()) {
          it = index.emplace(key, static_cast<uint8_t>(palette.size())).first;
          palette.push_back(c);
        }
        rows.push_back(it->second);
      }
      rows.resize(rows.size() + rowBytes - p.width, 0xEE);  // padding, never read
    }
    // The table size is written as the count minus one: three colours write 2.
    putU8(body, static_cast<uint8_t>(palette.size() - 1));
    for (const Rgba& c : palette) {
      data.insert(data.end(), {c.r, c.g, c.b});
      if (alpha) data.push_back(c.a);
    }
    data.insert(data.end(), rows.begin(), rows.end());
  } else if (format == LosslessFormat::Rgb15) {
    const int rowBytes = (p.width * 2 + 3) & ~3;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const Rgba& c = p.at(x, y);
        // Keeps the top five bits of each channel, packed as red, green, blue in the low 15 bits
        // and written high byte first; alpha is ignored here.
        const unsigned v = (unsigned{c.r} >> 3) << 10 | (unsigned{c.g} >> 3) << 5 | (unsigned{c.b} >> 3);
        data.insert(data.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
      }
      data.resize(data.size() + rowBytes - p.width * 2, 0xEE);
    }
  } else {
    // Four bytes per pixel, so rows need no padding.
    for (const Rgba& plain : p.rgba) {
      const Rgba c = stored(plain);
      data.insert(data.end(), {alpha ? c.a : uint8_t{0x5A}, c.r, c.g, c.b});  // version 1: a byte never read
    }
  }
  // The colour table, if any, and the pixel rows are compressed together, after the uncompressed
  // header.
  const Bytes packed = zlibCompress(data);
  body.insert(body.end(), packed.begin(), packed.end());
  return body;
}

}  // namespace swfwriter
