#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <optional>

namespace settings {

// Reading and editing INI text as the Windows profile functions do, on the
// raw bytes of the file (GBK/GB18030):
// - "[name]" starts a section (a missing "]" takes the rest of the line);
// - "key=value" lines; blanks around names and values do not count and one
//   pair of matching quotes around a value is dropped; a line without "="
//   is a key with an empty value; lines starting with ";" are comments;
// - section and key names match without regard to letter case; where a
//   key appears twice, the first one counts, and a write goes to the
//   first section of a name.
namespace IniText {

// The value of `key` in `section`, or nothing when either is missing.
std::optional<QByteArray> find(QByteArrayView text, QByteArrayView section, QByteArrayView key);

// Every key of `section` by its folded name (see foldName), first one of a
// name kept: for reading many keys with one pass over the text.
QHash<QByteArray, QByteArray> sectionValues(QByteArrayView text, QByteArrayView section);

// `text` with `key` in `section` set to `value`: an existing line is replaced
// in place, a missing key is added at the end of its section, a missing
// section at the end of the text. Every other line stays byte-for-byte.
// Line breaks inside `value` would create new lines, so they become blanks.
QByteArray withValue(QByteArrayView text, QByteArrayView section, QByteArrayView key,
                     QByteArrayView value);

// Compares two names without regard to ASCII letter case, one GBK character
// at a time, so that the second byte of a Chinese character is never folded.
bool namesEqual(QByteArrayView a, QByteArrayView b);
// The name with its ASCII letters in lower case, the same way: names are
// equal exactly when their folded forms are.
QByteArray foldName(QByteArrayView name);

}  // namespace IniText
}  // namespace settings
