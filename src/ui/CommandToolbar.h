#pragma once

#include <QString>
#include <functional>

class ToolStrip;

namespace ui {

// Fills the command toolbar with its two buttons, keyed "打开" and "保存";
// a click reaches `onClick` with the button's key.
void BuildCommandToolbar(ToolStrip* bar, std::function<void(const QString& key)> onClick);

}  // namespace ui
