#pragma once

#include <QString>

#include "ui/SkinFile.h"

// A skin written as a Qt style sheet, rule by rule what the program's style
// draws: the reference for what applying a skin may cost. The program
// itself draws skins without style sheets, which Qt would match against
// every control at start-up.
enum class SheetPart { Whole, MenuBar };
QString SkinStyleSheet(const ui::Skin& skin, const QString& windowName, SheetPart part = SheetPart::Whole);
