/*
 * Loads the web module once and makes sessions from it: loadModule searches the program's folder,
 * then the folder given to SetWebModuleFolder, for the module's factory. NewWebAccess runs that
 * search only on its first call, so the folder must be set before then.
 */
#include "library/WebAccess.h"

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <mutex>

namespace library {
namespace {

using NewWebAccessFunction = WebAccess* (*)();

QString& extraFolder() {
  static QString folder;
  return folder;
}

NewWebAccessFunction loadModule() {
  // /proc/self/exe names the running program, so this is its own folder.
  QStringList folders{QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()};
  if (!extraFolder().isEmpty()) folders.append(extraFolder());
  QByteArray why;
  for (const QString& folder : folders) {
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/libtevora-web.so"));
    void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      why = dlerror();
      continue;
    }
    // Kept loaded for the program's life: its replies may outlive any session.
    if (auto make = reinterpret_cast<NewWebAccessFunction>(dlsym(module, "tevora_new_web_access"))) return make;
    // The error is kept for the warning when no folder works.
    why = dlerror();
    dlclose(module);
  }
  qWarning("The web module libtevora-web.so could not be loaded (%s): no web transfer can run.", why.constData());
  return nullptr;
}

}  // namespace

void SetWebModuleFolder(const QString& folder) { extraFolder() = folder; }

std::unique_ptr<WebAccess> NewWebAccess() {
  static std::once_flag once;
  static NewWebAccessFunction make = nullptr;
  // A failed load is kept too: later calls return nullptr without searching again.
  std::call_once(once, [] { make = loadModule(); });
  return std::unique_ptr<WebAccess>(make ? make() : nullptr);
}

}  // namespace library
