/*
 * Splits field text into paragraphs of styled spans. Plain text breaks at each CR, LF or CRLF, and
 * each span records its offset in the text. HTML is scanned one character at a time: tags change
 * the current style through a stack of open tags, entities are decoded, and line breaks, p, li and
 * br start paragraphs. Text collects in a buffer that flush appends to the last paragraph, merging
 * with its last span when the style is equal.
 */
#include "swf/define/HtmlText.h"

#include <QRegularExpression>
#include <algorithm>

#include "swf/define/EditTextTags.h"

namespace swf {
namespace {

struct Tag {
  QString name;
  bool closing = false;
  std::vector<std::pair<QString, QString>> attributes;
  // Returns the first attribute with that name, or a null string. parseTag lowers the keys, so
  // lookups must use lower case.
  QString attribute(const char* key) const {
    for (const auto& [k, v] : attributes) {
      if (k == QLatin1String(key)) return v;
    }
    return {};
  }
};

Tag parseTag(const QString& inside) {
  Tag tag;
  QString s = inside.trimmed();
  if (s.startsWith(u'/')) {
    tag.closing = true;
    s = s.mid(1);
  }
  // A self-closing slash is dropped, so <br/> reads as br.
  if (s.endsWith(u'/')) s.chop(1);
  // An attribute name may stand alone, or take a value that is double-quoted, single-quoted, or
  // bare up to white space, a quote or '>'. The first quoted group that matched is taken, else the
  // bare one.
  static const QRegularExpression attribute(QStringLiteral(R"re(([A-Za-z_:-]+)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))?)re"));
  int i = 0;
  while (i < s.size() && !s[i].isSpace()) ++i;
  tag.name = s.left(i).toLower();
  for (auto it = attribute.globalMatch(s, i); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString value = !m.captured(2).isNull() ? m.captured(2) : !m.captured(3).isNull() ? m.captured(3) : m.captured(4);
    tag.attributes.push_back({m.captured(1).toLower(), value});
  }
  return tag;
}

QString decodeEntity(const QString& name) {
  if (name == QLatin1String("lt")) return QStringLiteral("<");
  if (name == QLatin1String("gt")) return QStringLiteral(">");
  if (name == QLatin1String("amp")) return QStringLiteral("&");
  if (name == QLatin1String("quot")) return QStringLiteral("\"");
  if (name == QLatin1String("apos")) return QStringLiteral("'");
  if (name == QLatin1String("nbsp")) return QString(QChar(0xA0));
  if (name.startsWith(u'#')) {
    bool ok = false;
    // "#x" reads hexadecimal and "#" alone reads decimal, so "#65" and "#x41" give the same
    // character.
    const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
    // Zero, surrogates and values past U+10FFFF are refused.
    if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
      const char32_t c = code;
      return QString::fromUcs4(&c, 1);
    }
  }
  // An empty result tells the caller the entity is unknown, and the '&' is then kept as plain
  // text.
  return {};
}

// Matched without regard to case onto the EditText::Align numbers. Any other value keeps the
// fallback.
uint8_t alignOf(const QString& value, uint8_t fallback) {
  const QString v = value.toLower();
  if (v == QLatin1String("left")) return 0;
  if (v == QLatin1String("right")) return 1;
  if (v == QLatin1String("center")) return 2;
  if (v == QLatin1String("justify")) return 3;
  return fallback;
}

// Appends text in a style, joining it to the last span of the same style.
void append(TextParagraph& p, const QString& text, const TextStyle& style) {
  if (text.isEmpty()) return;
  if (!p.spans.empty() && p.spans.back().style == style) {
    p.spans.back().text += text;
  } else {
    p.spans.push_back({text, style});
  }
}

}  // namespace

std::vector<TextParagraph> plainParagraphs(const QString& text, const TextStyle& style, uint8_t align) {
  // There is always at least one paragraph, even for empty text.
  std::vector<TextParagraph> out(1);
  out.back().align = align;
  out.back().start = 0;
  int start = 0;
  auto endLine = [&](int end) {
    // An empty line gets a paragraph with no spans.
    if (end > start) out.back().spans.push_back({text.mid(start, end - start), style, start});
  };
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    endLine(i);
    // CRLF counts as one break, not two.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
    // Each new paragraph records where its text begins. For "a\r\nb", the second paragraph starts
    // at 3.
    out.push_back({align, {}, start});
  }
  endLine(static_cast<int>(text.size()));
  return out;
}

std::vector<TextParagraph> htmlParagraphs(const QString& html, const TextStyle& base, uint8_t align) {
  std::vector<TextParagraph> out(1);
  out.back().align = align;
  // Open style tags, innermost last, each with the style it began.
  std::vector<std::pair<QString, TextStyle>> open;
  TextStyle style = base;
  QString text;
  // Must run before any style change or paragraph break, so buffered text keeps the style it was
  // read in.
  auto flush = [&] {
    append(out.back(), text, style);
    text.clear();
  };
  auto newParagraph = [&](uint8_t a) {
    flush();
    out.push_back({a, {}});
  };
  for (int i = 0; i < html.size(); ++i) {
    const QChar c = html[i];
    if (c == u'<') {
      const int end = html.indexOf(u'>', i);
      // A '<' with no later '>' is kept as text, together with everything after it.
      if (end < 0) {
        text += html.mid(i);
        break;
      }
      const Tag tag = parseTag(html.mid(i + 1, end - i - 1));
      i = end;
      if (tag.name == QLatin1String("br")) {
        // A br keeps the current paragraph's alignment.
        newParagraph(out.back().align);
      } else if (tag.name == QLatin1String("p") || tag.name == QLatin1String("li")) {
        // A paragraph starts on a line of its own and ends one.
        if (!tag.closing) {
          flush();
          const uint8_t a = alignOf(tag.attribute("align"), align);
          // An opening p on an empty paragraph only sets its alignment, so a p right after a break
          // adds no blank line.
          if (!out.back().spans.empty()) {
            out.push_back({a, {}});
          } else {
            out.back().align = a;
          }
        } else {
          // A closing p returns to the field's own alignment.
          newParagraph(align);
        }
      } else if (tag.name == QLatin1String("font") || tag.name == QLatin1String("b") ||
                 tag.name == QLatin1String("i") || tag.name == QLatin1String("u") || tag.name == QLatin1String("a")) {
        flush();
        if (tag.closing) {
          // Back to the style before the matching open tag.
          const auto it = std::find_if(open.rbegin(), open.rend(), [&](const auto& o) { return o.first == tag.name; });
          if (it != open.rend()) {
            style = it->second;
            open.erase(std::next(it).base(), open.end());
          }
          continue;
        }
        // The style from before the tag is saved so its closing tag can restore it.
        open.push_back({tag.name, style});
        if (tag.name == QLatin1String("b")) style.bold = true;
        if (tag.name == QLatin1String("i")) style.italic = true;
        if (tag.name == QLatin1String("u")) style.underline = true;
        if (tag.name == QLatin1String("a")) style.url = tag.attribute("href");
        if (tag.name == QLatin1String("font")) {
          if (const QString face = tag.attribute("face"); !face.isEmpty()) {
            style.face = face;
            // A face name replaces the field's font id.
            style.fontId = 0;
          }
          if (const QString size = tag.attribute("size"); !size.isEmpty()) {
            bool ok = false;
            const double v = size.toDouble(&ok);
            // Sizes are given in points and kept in twips (times 20). A leading sign makes the
            // size relative: size="+2" on 240 twips gives 280. The result is held between 20 and
            // 40,000 twips.
            if (ok) style.size = std::clamp(size.startsWith(u'+') || size.startsWith(u'-') ? style.size + v * 20 : v * 20, 20.0, 2000.0 * 20);
          }
          // Only "#RRGGBB" is accepted, and the alpha comes from the current style.
          if (const QString color = tag.attribute("color"); color.size() == 7 && color.startsWith(u'#')) {
            bool ok = false;
            const uint rgb = color.mid(1).toUInt(&ok, 16);
            if (ok) style.color = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), style.color.a};
          }
        }
      }
      // Any other tag ends up here and is dropped, while its text is kept.
      continue;
    }
    if (c == u'&') {
      const int end = html.indexOf(u';', i);
      // An entity needs its ';' within ten characters of the '&'.
      if (end > i && end - i <= 10) {
        const QString decoded = decodeEntity(html.mid(i + 1, end - i - 1));
        if (!decoded.isEmpty()) {
          text += decoded;
          i = end;
          continue;
        }
      }
    }
    // A raw line break inside HTML also starts a paragraph, keeping the current alignment.
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < html.size() && html[i + 1] == u'\n') ++i;
      newParagraph(out.back().align);
      continue;
    }
    text += c;
  }
  // Text after the last tag is appended to the last paragraph.
  flush();
  return out;
}

}  // namespace swf
