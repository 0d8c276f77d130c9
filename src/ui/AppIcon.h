#pragma once

#include <QIcon>
#include <QImage>

namespace ui {

// The program's icon, drawn rather than shipped so it is sharp at any size.
QImage AppIconImage(int size);
QIcon AppIcon();

}  // namespace ui
