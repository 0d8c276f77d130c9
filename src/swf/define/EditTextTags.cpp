/*
 * Turns movie bytes into text and reads a DefineEditText body into an EditText. Two flag bytes
 * decide which optional fields follow and in what order, and every string the body holds goes
 * through movieText.
 */
#include "swf/define/EditTextTags.h"

#include <QStringDecoder>

#include "swf/read/ByteReader.h"

namespace swf {

QString movieText(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // Any invalid UTF-8 sequence sends the whole string to the fallback, not just the part that
  // failed.
  if (!utf8.hasError()) return text;
  QStringDecoder gb18030("GB18030");
  // When Qt has no GB18030 codec, each byte becomes the code point of its own value.
  if (!gb18030.isValid()) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return gb18030(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool parseEditText(std::span<const uint8_t> body, EditText& out) {
  ByteReader in(body);
  // Resetting first means every field the tag leaves out keeps its EditText default, such as a
  // 240-twip height or a maxLength of -1.
  out = {};
  uint8_t a, b;
  if (!in.readU16(out.id) || !readRect(in, out.bounds) || !in.readU8(a) || !in.readU8(b)) return false;
  const bool hasText = a & 0x80, hasColor = a & 0x04, hasMaxLength = a & 0x02, hasFont = a & 0x01;
  out.wordWrap = a & 0x40;
  out.multiline = a & 0x20;
  out.password = a & 0x10;
  out.readOnly = a & 0x08;
  const bool hasFontClass = b & 0x80, hasLayout = b & 0x20;
  out.autoSize = b & 0x40;
  out.noSelect = b & 0x10;
  out.border = b & 0x08;
  out.html = b & 0x02;
  out.useOutlines = b & 0x01;
  if (hasFont && !in.readU16(out.fontId)) return false;
  if (hasFontClass) {
    std::string name;
    if (!readString(in, name)) return false;
    out.fontClass = movieText(name);
  }
  // A height follows when either a font id or a font class was given.
  if ((hasFont || hasFontClass) && !in.readU16(out.height)) return false;
  if (hasColor && !readRgba(in, out.color)) return false;
  if (hasMaxLength) {
    uint16_t n;
    if (!in.readU16(n)) return false;
    out.maxLength = n;
  }
  if (hasLayout) {
    if (!in.readU8(out.align) || !in.readU16(out.leftMargin) || !in.readU16(out.rightMargin) ||
        !in.readU16(out.indent) || !in.readS16(out.leading)) {
      return false;
    }
  }
  std::string name, text;
  // A body that ends before the variable name still counts as read, and the fields read so far are
  // kept.
  if (!readString(in, name)) return true;
  out.variableName = movieText(name);
  // Initial text is read only when the top bit of the first flag byte is set. A cut text string
  // leaves it empty.
  if (hasText && readString(in, text)) out.initialText = movieText(text);
  return true;
}

}  // namespace swf
