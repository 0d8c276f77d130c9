#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include "ui/UiFont.h"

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
    const auto installed = [&](const QString& family) { return c.installed.contains(family); };
    EXPECT_EQ(ui::UiFontFamilies(desktop, installed), c.expected) << c.expected.join(',').toStdString();
  }
}

TEST(UiFont, TheApplicationFontIsAnInstalledChineseFontUnhinted) {
  const QFont before = QApplication::font();
  ui::PreferChineseUiFonts();
  const QFont font = QApplication::font();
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
  EXPECT_NE(runs.first().rawFont().familyName(), font.families().first());
  ASSERT_EQ(runs.first().glyphIndexes().size(), 1);
  EXPECT_NE(runs.first().glyphIndexes().first(), 0u);  // not the missing-glyph box
}
