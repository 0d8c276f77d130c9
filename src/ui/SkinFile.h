#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

namespace ui {

// A fill: one colour, or a gradient from top to bottom.
struct SkinFill {
  QColor top;
  QColor bottom;  // the same as top for a plain colour
  bool isGradient() const { return top != bottom; }
};

// What a ".skn" file says about how a window looks (format in
// data/skins/README).
struct Skin {
  QString name;

  SkinFill window;
  QColor windowText;
  QImage windowImage;  // tiled over the window; null for none
  QString windowImagePath;

  SkinFill panel;
  QColor panelText, panelBorder;
  int panelRadius = 0;

  QColor field, fieldText, fieldBorder;

  SkinFill button, buttonHover, buttonPressed;
  QColor buttonText, buttonBorder, buttonDisabled, buttonDisabledText;
  int buttonRadius = 0;

  QColor selection, selectionText, focus;

  QColor scrollTrack, scrollHandle, scrollHandleHover;

  SkinFill menuBar;
  QColor menuBarText, menu, menuText, menuSelected, menuSelectedText, menuDisabledText, menuBorder;

  SkinFill toolStrip;
  QColor toolStripIcon, toolStripBorder, toolHover;

  QColor tab, tabText, tabSelected, tabSelectedText;
};

// The largest skin file read, and the largest image beside it.
inline constexpr qint64 kMaxSkinFileBytes = 64 * 1024;
inline constexpr qint64 kMaxSkinImageBytes = 4 * 1024 * 1024;
inline constexpr int kMaxSkinImageSide = 2048;

// Reads a skin from the text of a ".skn" file; `folder` is where an image
// it names lies. A file is taken whole or not at all: text that is not
// UTF-8, an unknown or repeated section or key, a missing key, a value out
// of its range or an image that does not load refuse it; `error` then says
// why (for the developer of a skin, not shown to users).
std::optional<Skin> ParseSkin(const QByteArray& text, const QString& folder, QString* error = nullptr);

// Reads the file at `path` (at most kMaxSkinFileBytes, a regular file).
std::optional<Skin> ReadSkinFile(const QString& path, QString* error = nullptr);

// "png", "jpeg" or "bmp" for an image file beginning with `head` (its first
// eight bytes), empty for any other.
QByteArray ImageFormatOf(const QByteArray& head);

}  // namespace ui
