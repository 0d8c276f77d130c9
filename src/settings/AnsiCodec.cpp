#include "settings/AnsiCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace settings {
namespace {

// One converter per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd_;
  }

 private:
  iconv_t cd_;
};

bool isAscii(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// ASCII is the same in the code page: most names and values need no
// converter, whose first opening loads the code page's tables.
QByteArray toAnsi(const QString& text) {
  if (isAscii(text)) return text.toLatin1();
  thread_local Converter conv("GB18030", "UTF-16LE");
  QByteArray out;
  if (!conv.ok()) return out;
  iconv_t cd = conv.get();
  auto* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
  size_t inLeft = static_cast<size_t>(text.size()) * 2;
  out.resize(static_cast<qsizetype>(inLeft * 2 + 8));  // at most 4 bytes per UTF-16 unit
  char* dst = out.data();
  size_t outLeft = static_cast<size_t>(out.size());
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
    if (outLeft == 0) break;  // cannot happen with the room reserved above
    // A lone surrogate (or anything else unconvertible): one '?' for one unit.
    *dst++ = '?';
    --outLeft;
    in += 2;
    inLeft -= inLeft >= 2 ? 2 : inLeft;
  }
  out.resize(out.size() - static_cast<qsizetype>(outLeft));
  return out;
}

QString fromAnsi(QByteArrayView bytes) {
  if (isAscii(bytes)) return QString::fromLatin1(bytes);
  thread_local Converter conv("UTF-16LE", "GB18030");
  QString out;
  if (!conv.ok()) return out;
  iconv_t cd = conv.get();
  auto* in = const_cast<char*>(bytes.data());
  size_t inLeft = static_cast<size_t>(bytes.size());
  out.resize(bytes.size() + 1);  // never more UTF-16 units than input bytes
  auto* dst = reinterpret_cast<char*>(out.data());
  size_t outLeft = static_cast<size_t>(out.size()) * 2;
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == EINVAL) break;  // incomplete character at the end: dropped
    if (outLeft < 2) break;
    const char16_t replacement = static_cast<unsigned char>(*in) == 0x80 ? u'\u20AC' : u'\uFFFD';
    dst[0] = static_cast<char>(replacement & 0xFF);
    dst[1] = static_cast<char>(replacement >> 8);
    dst += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  out.resize(out.size() - static_cast<qsizetype>(outLeft / 2));
  return out;
}

}  // namespace settings
