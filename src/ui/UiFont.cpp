#include "ui/UiFont.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFont>

namespace ui {
namespace {

// Asks fontconfig, which has read its font list by now, rather than Qt's
// font database, which would have to list every installed font first.
bool FontconfigHasFamily(const QString& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

FcConfig* ReadFontConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  // No cache folder named means fontconfig would add its defaults, with a
  // warning: its own loading does that better.
  bool read = FcConfigParseAndLoad(config, nullptr, FcTrue) == FcTrue;
  if (read) {
    FcStrList* cacheFolders = FcConfigGetCacheDirs(config);
    read = cacheFolders != nullptr && FcStrListNext(cacheFolders) != nullptr;
    if (cacheFolders != nullptr) FcStrListDone(cacheFolders);
  }
  if (read) read = FcConfigBuildFonts(config) == FcTrue;
  if (!read) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

void LoadFontConfiguration() {
  FcConfig* config = ReadFontConfiguration();
  const bool current = config != nullptr && FcConfigSetCurrent(config) == FcTrue;
  if (config != nullptr) FcConfigDestroy(config);  // being current holds a reference of its own
  if (!current) FcInit();
}

QStringList ChineseUiFamilies() {
  return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
          QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback")};
}

QStringList UiFontFamilies(const QString& desktopFamily, const std::function<bool(const QString&)>& installed) {
  const QStringList chinese = ChineseUiFamilies();
  for (const QString& family : chinese) {
    if (installed(family)) return {family};
  }
  return QStringList{desktopFamily} + chinese;
}

void PreferChineseUiFonts() {
  QFont font = QApplication::font();
  font.setFamilies(UiFontFamilies(font.family(), FontconfigHasFamily));
  // Unhinted, as fontconfig's rules for WenQuanYi ask: Qt would otherwise
  // hint every font lightly, and hinting a Chinese font runs FreeType's
  // auto-hinter over all its tens of thousands of characters the first time
  // any of them is measured, about half of what the first text cost.
  font.setHintingPreference(QFont::PreferNoHinting);
  QApplication::setFont(font);
}

}  // namespace ui
