#pragma once

#include <QString>

namespace settings {

// The per-user settings store of the program (outside setting.ini), filed
// under the program's title, then a section and a key.
inline constexpr const char* kStoreApplicationName = "Tevoraflash播放器";

void SaveSetting(const QString& section, const QString& key, const QString& value);
QString GetSetting(const QString& section, const QString& key, const QString& fallback = {});

}  // namespace settings
