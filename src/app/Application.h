#pragma once

#include <QApplication>
#include <memory>

namespace app {

// The application object as the program runs it: Qt is given no
// command-line options (the whole argument text is a movie), and the names,
// icon and Chinese UI fonts are set. The font configuration is read on a
// helper thread while Qt connects to the display; then what Qt reads once
// for every thread is prepared in the background (below) while the main
// window is built.
std::unique_ptr<QApplication> CreateApplication(char* programName);

// Starts reading, on a pool thread, the data Qt loads on first use and
// shares between threads: image plugins, the MIME database, the font list.
// Only saves time; nothing waits for it.
void PrepareSharedDataInBackground();

// The application's names: "tevora" (the X11 window class), no display name
// added to window titles, version 1.1.1.
void NameApplication();

}  // namespace app
