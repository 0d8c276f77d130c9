/*
 * Tests how the UI font is chosen and how fontconfig's configuration is read. UiFontFamilies takes
 * the desktop family plus an "is installed" predicate, so the preference order can be checked
 * without real fonts. PreferChineseUiFonts changes the application font, and each test puts the
 * old font back. The last two tests compare ui::ReadFontConfiguration against fontconfig's own
 * loading, and check it gives null for files it cannot use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTemporaryDir>
#include <QTextLayout>
#include <memory>
#include <string>

#include "ui/UiFont.h"

// The first preferred Chinese family that is installed is the whole answer. When none is, the
// desktop family leads and every Chinese family follows it.
TEST(UiFont, TheFirstInstalledChineseFontDrawsEverythingElseTheDesktopFontLeads) {
  const QString desktop = QStringLiteral("Desktop Sans");
  struct Case {
    QSet<QString> installed;
    QStringList expected;
  } cases[] = {
      {{"WenQuanYi Micro Hei"}, {"WenQuanYi Micro Hei"}},
      {{"Droid Sans Fallback", "Source Han Sans SC"}, {"Source Han Sans SC"}},  // the order of preference
      {{"Noto Sans CJK SC", "WenQuanYi Micro Hei"}, {"Noto Sans CJK SC"}},
      {{}, QStringList{desktop} + ui::ChineseUiFamilies()},
      {{"Some Other Font"}, QStringList{desktop} + ui::ChineseUiFamilies()},
  };
  for (const Case& c : cases) {
    // The predicate stands in for the system's font list, and each case supplies its own list.
    const auto installed = [&](const QString& family) { return c.installed.contains(family); };
    EXPECT_EQ(ui::UiFontFamilies(desktop, installed), c.expected) << c.expected.join(',').toStdString();
  }
}

TEST(UiFont, TheApplicationFontIsAnInstalledChineseFontUnhinted) {
  const QFont before = QApplication::font();
  ui::PreferChineseUiFonts();
  const QFont font = QApplication::font();
  // The old font is restored before any assertion, so a failure cannot leave the changed font to
  // later tests.
  QApplication::setFont(before);

  EXPECT_EQ(font.hintingPreference(), QFont::PreferNoHinting);
  EXPECT_EQ(font.pointSizeF(), before.pointSizeF());  // the desktop's size stays
  // The set-up installs WenQuanYi, so a Chinese font leads alone, and it is
  // the one Qt really draws with.
  ASSERT_EQ(font.families().size(), 1) << font.families().join(',').toStdString();
  EXPECT_TRUE(ui::ChineseUiFamilies().contains(font.families().first()));
  EXPECT_EQ(QFontInfo(font).family(), font.families().first());
}

TEST(UiFont, ACharacterTheChineseFontLacksStillFindsAFont) {
  const QFont before = QApplication::font();
  ui::PreferChineseUiFonts();
  const QFont font = QApplication::font();
  QApplication::setFont(before);
  // U+2A00, a circled dot operator: DejaVu Sans (which the set-up installs)
  // has it, WenQuanYi does not.
  QTextLayout layout(QStringLiteral("\u2A00"), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  ASSERT_EQ(runs.size(), 1);
  // The run's font must differ from the leading Chinese family, which shows that fallback took
  // over.
  EXPECT_NE(runs.first().rawFont().familyName(), font.families().first());
  ASSERT_EQ(runs.first().glyphIndexes().size(), 1);
  // Glyph index 0 is the font's missing-glyph glyph, so a nonzero index means a real glyph was
  // found.
  EXPECT_NE(runs.first().glyphIndexes().first(), 0u);  // not the missing-glyph box
}

namespace {

using Config = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

// The file and the drawing options a configuration gives for a request.
std::string MatchOf(FcConfig* config, const char* request) {
  // This is fontconfig's usual matching sequence: parse the request, apply the configuration's
  // substitutions, fill in defaults, then match. Skipping either substitution would let rules in
  // the configuration go unused.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return "(none)";
  // Unparsing the whole matched pattern turns file, hinting and other properties into one string.
  // Two configurations therefore agree only if every property agrees.
  FcChar8* text = FcNameUnparse(match);  // file, hinting, antialiasing, ...
  const std::string described(reinterpret_cast<const char*>(text));
  FcStrFree(text);
  FcPatternDestroy(match);
  return described;
}

// Points fontconfig at another configuration file while it lives.
class ConfigFileOverride {
 public:
  // had_ records whether the variable was set at all, so the destructor can tell "unset" apart
  // from "set to empty". It then restores the old value or removes the variable.
  explicit ConfigFileOverride(const QByteArray& path)
      : had_(qEnvironmentVariableIsSet("FONTCONFIG_FILE")), old_(qgetenv("FONTCONFIG_FILE")) {
    qputenv("FONTCONFIG_FILE", path);
  }
  ~ConfigFileOverride() {
    if (had_) qputenv("FONTCONFIG_FILE", old_);
    else qunsetenv("FONTCONFIG_FILE");
  }

 private:
  bool had_;
  QByteArray old_;
};

}  // namespace

TEST(UiFont, TheFontConfigurationReadsAsFontconfigItselfReadsIt) {
  Config ours(ui::ReadFontConfiguration(), FcConfigDestroy);
  Config own(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(own, nullptr);
  // Equal counts of system fonts show that both configurations scanned the same font folders.
  EXPECT_EQ(FcConfigGetFonts(ours.get(), FcSetSystem)->nfont, FcConfigGetFonts(own.get(), FcSetSystem)->nfont);
  // The enabled rules are all there: aliases, language preferences, hinting.
  for (const char* request : {"sans-serif", "serif", "monospace", "sans-serif:lang=zh-cn", "Arial",
                              "Helvetica:bold", "WenQuanYi Micro Hei:pixelsize=12", "Courier New:italic"}) {
    EXPECT_EQ(MatchOf(ours.get(), request), MatchOf(own.get(), request)) << request;
  }
}

TEST(UiFont, AFontConfigurationThatCannotBeReadIsLeftToFontconfig) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* name;
    QByteArray text;
  } files[] = {
      {"garbage.conf", QByteArray("\x00\xff<fontconfig><<<", 17)},
      {"missing.conf", {}},
      // Fontconfig would warn and add its default cache folders.
      {"nocache.conf", "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir></fontconfig>"},
  };
  for (const auto& file : files) {
    const QString path = dir.filePath(QString::fromLatin1(file.name));
    // missing.conf has no text, so no file is written and the override points at a path that does
    // not exist.
    if (!file.text.isEmpty()) {
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(file.text);
    }
    ConfigFileOverride override(path.toLocal8Bit());
    Config config(ui::ReadFontConfiguration(), FcConfigDestroy);
    // Each file must give null, so that the caller falls back to fontconfig's own loading.
    EXPECT_EQ(config, nullptr) << file.name;
  }
}
