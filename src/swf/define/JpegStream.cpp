#include "swf/define/JpegStream.h"

#include <turbojpeg.h>

#include <memory>

#include "swf/define/BitmapTags.h"

namespace swf {
namespace {

constexpr uint8_t kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;

// Appends the marker segments of `in` to `out` without its start and end
// markers. Once a scan starts, the rest (entropy-coded data, later scans,
// the end marker) is taken whole. False when the bytes are not marker
// segments.
bool appendSegments(std::span<const uint8_t> in, std::vector<uint8_t>& out, bool& scanStarted) {
  size_t p = 0;
  while (p + 1 < in.size()) {
    if (in[p] != 0xFF) return false;
    const uint8_t marker = in[p + 1];
    if (marker == 0xFF) {  // a fill byte before a marker
      ++p;
      continue;
    }
    p += 2;
    if (marker == kStartOfImage || marker == kEndOfImage) continue;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      out.insert(out.end(), {0xFF, marker});
      continue;
    }
    if (p + 2 > in.size()) return false;
    const size_t length = size_t{in[p]} << 8 | in[p + 1];
    if (length < 2 || length > in.size() - p) return false;
    out.insert(out.end(), {0xFF, marker});
    out.insert(out.end(), in.begin() + p, in.begin() + p + length);
    p += length;
    if (marker == kStartOfScan) {
      out.insert(out.end(), in.begin() + p, in.end());
      scanStarted = true;
      return true;
    }
  }
  return p >= in.size();
}

struct HandleCloser {
  void operator()(void* h) const { tjDestroy(h); }
};

}  // namespace

std::vector<uint8_t> joinJpeg(std::span<const uint8_t> tables, std::span<const uint8_t> image) {
  std::vector<uint8_t> out;
  out.reserve(tables.size() + image.size() + 2);
  out.insert(out.end(), {0xFF, kStartOfImage});
  bool scanStarted = false;
  const bool walked = appendSegments(tables, out, scanStarted) && !scanStarted &&
                      appendSegments(image, out, scanStarted);
  if (!walked) {
    out.assign(tables.begin(), tables.end());
    out.insert(out.end(), image.begin(), image.end());
    return out;
  }
  // An image that ended without its end marker, or before its scan.
  if (out.size() < 2 || out[out.size() - 2] != 0xFF || out.back() != kEndOfImage) {
    out.insert(out.end(), {0xFF, kEndOfImage});
  }
  return out;
}

QSize jpegSize(std::span<const uint8_t> jpeg) {
  if (jpeg.empty() || jpeg.size() > 0x7FFFFFFF) return {};
  const std::unique_ptr<void, HandleCloser> handle(tjInitDecompress());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (!handle || tjDecompressHeader3(handle.get(), const_cast<unsigned char*>(jpeg.data()),
                                     static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                                     &colorspace) != 0) {
    return {};
  }
  return QSize(width, height);
}

QImage decodeJpeg(std::span<const uint8_t> jpeg) {
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes are ARGB32 pixels only on little-endian machines");
  if (jpeg.empty() || jpeg.size() > 0x7FFFFFFF) return {};
  const std::unique_ptr<void, HandleCloser> handle(tjInitDecompress());
  if (!handle) return {};
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  auto* data = const_cast<unsigned char*>(jpeg.data());
  const auto size = static_cast<unsigned long>(jpeg.size());
  if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colorspace) != 0) return {};
  if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK || !bitmapFitsLimits(width, height)) return {};
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  // A progressive file of thousands of scans could take minutes: refused.
  if (tjDecompress2(handle.get(), data, size, image.bits(), width, static_cast<int>(image.bytesPerLine()), height,
                    TJPF_BGRA, TJFLAG_LIMITSCANS) != 0 &&
      tjGetErrorCode(handle.get()) != TJERR_WARNING) {
    return {};
  }
  return image;
}

}  // namespace swf
