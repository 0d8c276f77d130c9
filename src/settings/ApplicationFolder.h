#pragma once

#include <QString>

namespace settings {

// The folder that holds the executable, without a trailing separator except
// for the root. Tests point it at a temporary folder.
QString ApplicationFolder();
void SetApplicationFolder(const QString& folder);

// The application folder followed by `name`, joined by one separator (the
// root already ends in one).
QString InApplicationFolder(const QString& name);

// Where setting.ini lives: in the application folder.
QString SettingsFilePath();

}  // namespace settings
