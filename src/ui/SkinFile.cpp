/*
 * Parses a skin's sectioned "key = value" text into a Skin, taking the file whole or not at all. A
 * static table of KeyRule entries gives each section/key its parser and whether it is required.
 * ParseSkin walks the lines, tracks the current section and looks each key up in a hash built once
 * from that table. It refuses unknown or repeated sections and keys, bad values and missing
 * required keys, and reports the line through error. Values go into the Skin as they are read. An
 * image key loads a file from the skin's folder, within limits on its name, bytes and pixel size.
 * ReadSkinFile checks the file on disk and passes its bytes and folder to ParseSkin.
 */
#include "ui/SkinFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>
#include <functional>

namespace ui {
namespace {

// How one key's text becomes part of a Skin.
struct KeyRule {
  const char* section;
  const char* key;
  bool required;
  // read stores the parsed value in the Skin and returns false when the text is not valid. Only
  // the image rule uses folder.
  std::function<bool(Skin&, const QString& value, const QString& folder)> read;
};

// "#rrggbb", nothing else.
std::optional<QColor> colour(const QString& text) {
  // Example: "#1A2b3c" passes, while "#12345", "123456a" and "#12345g" fail.
  if (text.size() != 7 || text[0] != QLatin1Char('#')) return std::nullopt;
  for (QChar c : QStringView(text).mid(1)) {
    const char16_t u = c.unicode();
    const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    if (!hex) return std::nullopt;
  }
  // The six hex digits become one number in the form 0xRRGGBB. QColor::fromRgb ignores its alpha
  // byte, so the colour is opaque.
  return QColor::fromRgb(QStringView(text).mid(1).toUInt(nullptr, 16));
}

// "#rrggbb", or "#rrggbb #rrggbb" for a gradient from top to bottom.
std::optional<SkinFill> fill(const QString& text) {
  // Extra spaces between or around the colours are dropped. More than two parts, or none, refuses
  // the value.
  const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.size() > 2) return std::nullopt;
  const auto top = colour(parts[0]);
  // A single colour also becomes the bottom, so isGradient is false for it.
  const auto bottom = colour(parts.value(1, parts[0]));
  if (!top || !bottom) return std::nullopt;
  return SkinFill{*top, *bottom};
}

std::optional<int> radius(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // A radius must be a whole number from 0 to 12. Anything else refuses the value and the whole
  // file.
  if (!ok || value < 0 || value > 12) return std::nullopt;
  return value;
}

// Colour keys are always required. member points at the Skin field that the value goes into, so
// one helper serves every colour key.
KeyRule colourKey(const char* section, const char* key, QColor Skin::*member) {
  return {section, key, true, [member](Skin& s, const QString& v, const QString&) {
            const auto c = colour(v);
            if (c) s.*member = *c;
            return c.has_value();
          }};
}

// Fill keys are always required. They accept one colour or two, as fill parses them.
KeyRule fillKey(const char* section, const char* key, SkinFill Skin::*member) {
  return {section, key, true, [member](Skin& s, const QString& v, const QString&) {
            const auto f = fill(v);
            if (f) s.*member = *f;
            return f.has_value();
          }};
}

// The key is always "radius" and is optional; when it is absent, the Skin keeps its default of 0.
KeyRule radiusKey(const char* section, int Skin::*member) {
  return {section, "radius", false, [member](Skin& s, const QString& v, const QString&) {
            const auto r = radius(v);
            if (r) s.*member = *r;
            return r.has_value();
          }};
}

// A plain file name: ASCII letters, digits, "_", "." and "-", not
// beginning with "." or "-", at most 64 characters, without "..": no
// folders and no way out of the skin's own.
bool isPlainFileName(const QString& name) {
  // Example: "bg_1.png" passes, while ".hidden", "-x", "a..b" and "dir/x" fail.
  if (name.isEmpty() || name.size() > 64 || name.contains(QLatin1String(".."))) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    // The first character must be a letter, a digit or "_". Later characters may also be "." or
    // "-". Any other character, including "/" and "\", refuses the name.
    if (!word && (i == 0 || (c != '.' && c != '-'))) return false;
  }
  return true;
}

// An image beside the skin file.
bool readImage(Skin& skin, const QString& name, const QString& folder) {
  if (!isPlainFileName(name)) return false;
  // The plain name is joined to the skin's folder, so the image can only lie directly in that
  // folder.
  const QFileInfo info(QDir(folder).filePath(name));
  // Not a link: it could lead out of the folder.
  if (info.isSymLink() || !info.isFile() || info.size() > kMaxSkinImageBytes) return false;
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&file);
  // A format known from the file's first bytes is read by its own reader
  // alone; left to guess, the first image read at start-up would load every
  // image-format plugin to ask each one.
  if (const QByteArray format = ImageFormatOf(file.peek(8)); !format.isEmpty()) {
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
  }
  // QImageReader::size reads the image header before any pixels are decoded, so an oversized image
  // is refused early. A format whose size cannot be told this way gives an invalid size and is
  // refused too.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxSkinImageSide || size.height() > kMaxSkinImageSide) return false;
  // The image and its path are stored before the null check. A failed decode still returns false,
  // which refuses the whole skin.
  skin.windowImage = reader.read();
  skin.windowImagePath = info.absoluteFilePath();
  return !skin.windowImage.isNull();
}

// A function-local static, built on first call, so the rule addresses that ParseSkin keeps in its
// hash stay valid. The table order is also the order in which missing keys are checked and
// reported.
const std::vector<KeyRule>& rules() {
  static const std::vector<KeyRule> table = {
      {"skin", "name", true,
       [](Skin& s, const QString& v, const QString&) {
         s.name = v;
         // The name is stored even when it is refused, since a refusal discards the whole Skin.
         return !v.isEmpty() && v.size() <= 64;
       }},
      fillKey("window", "background", &Skin::window),
      colourKey("window", "text", &Skin::windowText),
      {"window", "image", false, [](Skin& s, const QString& v, const QString& folder) { return readImage(s, v, folder); }},

      fillKey("panel", "background", &Skin::panel),
      colourKey("panel", "text", &Skin::panelText),
      colourKey("panel", "border", &Skin::panelBorder),
      radiusKey("panel", &Skin::panelRadius),

      colourKey("field", "background", &Skin::field),
      colourKey("field", "text", &Skin::fieldText),
      colourKey("field", "border", &Skin::fieldBorder),

      fillKey("button", "background", &Skin::button),
      colourKey("button", "text", &Skin::buttonText),
      colourKey("button", "border", &Skin::buttonBorder),
      fillKey("button", "hover", &Skin::buttonHover),
      fillKey("button", "pressed", &Skin::buttonPressed),
      colourKey("button", "disabled-background", &Skin::buttonDisabled),
      colourKey("button", "disabled-text", &Skin::buttonDisabledText),
      radiusKey("button", &Skin::buttonRadius),

      colourKey("selection", "background", &Skin::selection),
      colourKey("selection", "text", &Skin::selectionText),
      colourKey("selection", "focus", &Skin::focus),

      colourKey("scrollbar", "track", &Skin::scrollTrack),
      colourKey("scrollbar", "handle", &Skin::scrollHandle),
      colourKey("scrollbar", "handle-hover", &Skin::scrollHandleHover),

      fillKey("menu", "bar-background", &Skin::menuBar),
      colourKey("menu", "bar-text", &Skin::menuBarText),
      colourKey("menu", "background", &Skin::menu),
      colourKey("menu", "text", &Skin::menuText),
      colourKey("menu", "selected-background", &Skin::menuSelected),
      colourKey("menu", "selected-text", &Skin::menuSelectedText),
      colourKey("menu", "disabled-text", &Skin::menuDisabledText),
      colourKey("menu", "border", &Skin::menuBorder),

      fillKey("toolstrip", "background", &Skin::toolStrip),
      colourKey("toolstrip", "icon", &Skin::toolStripIcon),
      colourKey("toolstrip", "border", &Skin::toolStripBorder),
      colourKey("toolstrip", "hover", &Skin::toolHover),

      colourKey("tab", "background", &Skin::tab),
      colourKey("tab", "text", &Skin::tabText),
      colourKey("tab", "selected-background", &Skin::tabSelected),
      colourKey("tab", "selected-text", &Skin::tabSelectedText),
  };
  return table;
}

QString ruleName(const char* section, const char* key) {
  // Example: ("panel", "radius") gives "panel/radius", the same form ParseSkin builds from the
  // file's current section and key.
  return QLatin1String(section) + QLatin1Char('/') + QLatin1String(key);
}

// Returns nullopt already typed as an optional Skin, so each failure in ParseSkin is a single
// return statement.
std::optional<Skin> refuse(QString* error, const QString& why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

QByteArray ImageFormatOf(const QByteArray& head) {
  // Compares the head with the PNG, JPEG and BMP signatures. A head shorter than a signature
  // cannot match it.
  if (head.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (head.startsWith("\xff\xd8\xff")) return "jpeg";
  if (head.startsWith("BM")) return "bmp";
  return {};
}

std::optional<Skin> ParseSkin(const QByteArray& text, const QString& folder, QString* error) {
  // This check comes before decoding. ReadSkinFile reads one byte past the limit, so a file that
  // grew past the limit after its size check still arrives too large and is refused here.
  if (text.size() > kMaxSkinFileBytes) return refuse(error, QStringLiteral("the file is too large"));
  // A NUL byte refuses the file as binary before any UTF-8 decoding.
  if (text.contains('\0')) return refuse(error, QStringLiteral("the file is not text"));
  // Stateless: a character cut off at the end is an error too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString content = utf8.decode(text);
  if (utf8.hasError()) return refuse(error, QStringLiteral("the file is not UTF-8 text"));
  // A leading byte-order mark is dropped, so the first line can still be a section header.
  if (content.startsWith(QChar(0xFEFF))) content.remove(0, 1);

  // The rules by "section/key", and the sections: made once.
  static const auto [byName, sections] = [] {
    QHash<QString, const KeyRule*> names;
    QSet<QString> known;
    for (const KeyRule& rule : rules()) {
      names.insert(ruleName(rule.section, rule.key), &rule);
      known.insert(QLatin1String(rule.section));
    }
    return std::pair{names, known};
  }();

  Skin skin;
  QSet<QString> seenSections;
  QSet<const KeyRule*> seenRules;
  QString section;
  // Splitting on "\n" and trimming each line also removes the "\r" of CRLF line ends.
  const QStringList lines = content.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    // Only said when the file is refused.
    const auto where = [i] { return QStringLiteral("line %1: ").arg(i + 1); };
    // Blank lines and lines starting with ";" or "#" are skipped. A colour value never trips this,
    // because it follows "=" on its line.
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      if (!line.endsWith(QLatin1Char(']'))) return refuse(error, where() + QStringLiteral("a section without its \"]\""));
      // Example: "[ Panel ]" gives the section "panel".
      section = line.mid(1, line.size() - 2).trimmed().toLower();
      if (!sections.contains(section)) return refuse(error, where() + QStringLiteral("unknown section [%1]").arg(section));
      if (seenSections.contains(section)) return refuse(error, where() + QStringLiteral("[%1] twice").arg(section));
      seenSections.insert(section);
      continue;
    }
    // The key ends at the first "=", so the value itself may contain "=".
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) return refuse(error, where() + QStringLiteral("neither a section nor \"key = value\""));
    const QString key = line.left(equals).trimmed().toLower();
    QString value = line.mid(equals + 1).trimmed();
    // A comment may follow a value.
    if (const qsizetype comment = value.indexOf(QLatin1String(" ;")); comment >= 0) value = value.left(comment).trimmed();
    // A key before any section gives "/key", which no rule has, so it is refused as unknown.
    const QString name = section + QLatin1Char('/') + key;
    const KeyRule* rule = byName.value(name);
    if (!rule) return refuse(error, where() + QStringLiteral("unknown key %1").arg(name));
    // Repeats are caught by rule address, so the same key written with different case counts as a
    // repeat.
    if (seenRules.contains(rule)) return refuse(error, where() + QStringLiteral("%1 twice").arg(name));
    seenRules.insert(rule);
    if (!rule->read(skin, value, folder)) return refuse(error, where() + QStringLiteral("%1: bad value \"%2\"").arg(name, value));
  }
  // The required check comes after all lines are read. Only window/image and the two radius keys
  // may be absent.
  for (const KeyRule& rule : rules()) {
    if (rule.required && !seenRules.contains(&rule)) {
      return refuse(error, QStringLiteral("%1 is missing").arg(ruleName(rule.section, rule.key)));
    }
  }
  return skin;
}

std::optional<Skin> ReadSkinFile(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (!info.isFile()) return refuse(error, QStringLiteral("not a file"));
  if (info.size() > kMaxSkinFileBytes) return refuse(error, QStringLiteral("the file is too large"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return refuse(error, QStringLiteral("cannot be read"));
  // absolutePath is the file's folder, where readImage looks for the image. At most
  // kMaxSkinFileBytes + 1 bytes are read, so a file that grew past the limit is still caught by
  // ParseSkin.
  return ParseSkin(file.read(kMaxSkinFileBytes + 1), info.absolutePath(), error);
}

}  // namespace ui
