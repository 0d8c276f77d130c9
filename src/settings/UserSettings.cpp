#include "settings/UserSettings.h"

#include <QSettings>

namespace settings {
namespace {

// QSettings cannot be copied or moved, so callers make their own from these.
const QString kOrganization = QStringLiteral("Tevoraflash");
const QString kApplication = QString::fromUtf8(kStoreApplicationName);

}  // namespace

void SaveSetting(const QString& section, const QString& key, const QString& value) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
  s.setValue(section + QLatin1Char('/') + key, value);
}

QString GetSetting(const QString& section, const QString& key, const QString& fallback) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
  return s.value(section + QLatin1Char('/') + key, fallback).toString();
}

}  // namespace settings
