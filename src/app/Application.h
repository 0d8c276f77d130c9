#pragma once

#include <QApplication>
#include <functional>
#include <memory>

namespace app {

// The application object as the program runs it: Qt is given no
// command-line options (the whole argument text is a movie), and the names,
// icon (once the first window is painted) and Chinese UI fonts are set. The
// font configuration is read on a helper thread while Qt connects to the
// display; then what Qt reads once for every thread is prepared in the
// background (below) while the main window is built.
std::unique_ptr<QApplication> CreateApplication(char* programName);

// Runs `work` once, on the main thread, just after the first paint of any
// widget: for what the first showing of the main window need not wait for.
void AfterFirstPaint(std::function<void()> work);

// Gives the program `icon` (every window's, unless it has its own) once a
// widget has first been painted. A window's icon is drawn at several sizes
// and sent to the display when the window is made; the main window's first
// showing need not wait for that.
void SetWindowIconAfterFirstPaint(const QIcon& icon);

// Starts reading, on a pool thread, the font list Qt loads on first use and
// shares between threads. Only saves time; nothing waits for it.
void PrepareSharedDataInBackground();

// The application's names: "tevora" (the X11 window class), no display name
// added to window titles, version 1.1.1.
void NameApplication();

}  // namespace app
