#include "ui/UiFont.h"

#include <QApplication>
#include <QFont>

namespace ui {

void PreferChineseUiFonts() {
  QFont font = QApplication::font();
  QStringList families{font.family()};
  for (const char* chinese : {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"}) {
    families.append(QLatin1String(chinese));
  }
  font.setFamilies(families);
  QApplication::setFont(font);
}

}  // namespace ui
