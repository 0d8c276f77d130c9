#pragma once

#include <QApplication>
#include <memory>

namespace app {

// The application object as the program runs it: Qt is given no
// command-line options (the whole argument text is a movie), and the names,
// icon and Chinese UI fonts are set. The font configuration is read on a
// helper thread while Qt connects to the display, and that thread is joined
// before this returns, so the program's own work stays on one thread.
std::unique_ptr<QApplication> CreateApplication(char* programName);

// The application's names: "tevora" (the X11 window class), no display name
// added to window titles, version 1.1.1.
void NameApplication();

}  // namespace app
