#include "settings/IniText.h"

namespace settings::IniText {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimmed(QByteArrayView v) {
  while (!v.isEmpty() && isBlank(v.front())) v = v.sliced(1);
  while (!v.isEmpty() && isBlank(v.back())) v.chop(1);
  return v;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Bytes in the character starting at `s[i]`: 1 for ASCII, 2 or 4 for
// GBK/GB18030 (a lead byte 0x81-0xFE, then a digit for the 4-byte form).
qsizetype charLength(QByteArrayView s, qsizetype i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x81 || lead == 0xFF || i + 1 >= s.size()) return 1;
  const auto second = static_cast<unsigned char>(s[i + 1]);
  if (second >= 0x30 && second <= 0x39 && i + 3 < s.size()) return 4;
  return 2;
}

// One line of the text: where it starts, its content without the line
// break, and where the next line starts.
struct Line {
  qsizetype begin = 0;
  qsizetype contentEnd = 0;  // before "\r\n" or "\n"
  qsizetype next = 0;
};

Line lineAt(QByteArrayView text, qsizetype begin) {
  Line line{begin, begin, begin};
  const qsizetype nl = text.indexOf('\n', begin);
  line.next = nl < 0 ? text.size() : nl + 1;
  line.contentEnd = nl < 0 ? text.size() : nl;
  if (line.contentEnd > begin && text[line.contentEnd - 1] == '\r') --line.contentEnd;
  return line;
}

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  QByteArrayView name;   // section or key name
  QByteArrayView value;  // key lines only
};

Parsed parse(QByteArrayView content) {
  const QByteArrayView t = trimmed(content);
  if (t.isEmpty() || t.front() == ';') return {};
  if (t.front() == '[') {
    QByteArrayView inner = t.sliced(1);
    const qsizetype close = inner.indexOf(']');
    if (close >= 0) inner = inner.first(close);
    return {Kind::Section, trimmed(inner), {}};
  }
  const qsizetype eq = t.indexOf('=');
  if (eq < 0) return {Kind::Key, t, {}};
  QByteArrayView value = trimmed(t.sliced(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.sliced(1, value.size() - 2);
  }
  return {Kind::Key, trimmed(t.first(eq)), value};
}

const char* lineBreakOf(QByteArrayView text) {
  return text.contains("\r\n") ? "\r\n" : "\n";
}

}  // namespace

bool namesEqual(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size();) {
    const qsizetype n = charLength(a, i);
    if (n == 1) {
      if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    } else if (a.sliced(i, n) != b.sliced(i, n)) {
      return false;
    }
    i += n;
  }
  return true;
}

QByteArray foldName(QByteArrayView name) {
  QByteArray out = name.toByteArray();
  for (qsizetype i = 0; i < out.size();) {
    const qsizetype n = charLength(name, i);
    if (n == 1) out[i] = lowerAscii(out[i]);
    i += n;
  }
  return out;
}

namespace {

// Calls `onKey(parsed line)` for every key line of the sections named
// `section`, in file order, until it returns false.
template <typename OnKey>
void forEachKeyIn(QByteArrayView text, QByteArrayView section, OnKey onKey) {
  bool inSection = false;
  for (qsizetype pos = 0; pos < text.size();) {
    const Line line = lineAt(text, pos);
    pos = line.next;
    const Parsed p = parse(text.sliced(line.begin, line.contentEnd - line.begin));
    if (p.kind == Kind::Section) {
      inSection = namesEqual(p.name, section);
    } else if (p.kind == Kind::Key && inSection && !onKey(p)) {
      return;
    }
  }
}

}  // namespace

QHash<QByteArray, QByteArray> sectionValues(QByteArrayView text, QByteArrayView section) {
  QHash<QByteArray, QByteArray> values;
  forEachKeyIn(text, section, [&](const Parsed& p) {
    const QByteArray name = foldName(p.name);
    if (!values.contains(name)) values.insert(name, p.value.toByteArray());
    return true;
  });
  return values;
}

std::optional<QByteArray> find(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
  std::optional<QByteArray> found;
  forEachKeyIn(text, section, [&](const Parsed& p) {
    if (namesEqual(p.name, key)) found = p.value.toByteArray();
    return !found;
  });
  return found;
}

QByteArray withValue(QByteArrayView text, QByteArrayView section, QByteArrayView key,
                     QByteArrayView value) {
  QByteArray cleanValue = value.toByteArray();
  cleanValue.replace('\r', ' ').replace('\n', ' ');
  const char* br = lineBreakOf(text);

  bool inSection = false;
  qsizetype sectionEnd = -1;  // end of the last non-blank line of the first matching section
  for (qsizetype pos = 0; pos < text.size();) {
    const Line line = lineAt(text, pos);
    pos = line.next;
    const QByteArrayView content = text.sliced(line.begin, line.contentEnd - line.begin);
    const Parsed p = parse(content);
    if (p.kind == Kind::Section) {
      if (inSection) break;  // the first matching section has ended
      inSection = namesEqual(p.name, section);
      if (inSection) sectionEnd = line.next;
      continue;
    }
    if (!inSection) continue;
    if (p.kind == Kind::Key && namesEqual(p.name, key)) {
      // Keep the key as it is spelled in the file; replace the rest of the line.
      const qsizetype keyStart = p.name.data() - content.data();
      QByteArray out;
      out.reserve(text.size() + cleanValue.size());
      out.append(text.first(line.begin + keyStart + p.name.size()));
      out.append('=').append(cleanValue);
      out.append(text.sliced(line.contentEnd));
      return out;
    }
    if (!trimmed(content).isEmpty()) sectionEnd = line.next;
  }

  QByteArray entry = key.toByteArray() + '=' + cleanValue + br;
  QByteArray out = text.toByteArray();
  if (sectionEnd >= 0) {
    // The section's last line may lack a line break at the end of the file.
    if (sectionEnd > 0 && out[sectionEnd - 1] != '\n') {
      out.insert(sectionEnd, br);
      sectionEnd += static_cast<qsizetype>(qstrlen(br));
    }
    out.insert(sectionEnd, entry);
    return out;
  }
  if (!out.isEmpty() && !out.endsWith('\n')) out.append(br);
  out.append('[').append(section).append(']').append(br).append(entry);
  return out;
}

}  // namespace settings::IniText
