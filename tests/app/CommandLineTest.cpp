/*
 * Checks three start-up helpers: the command-line text is the arguments after the program name
 * joined by single blanks, with nothing parsed, unquoted or trimmed; naming the application leaves
 * the window class "tevora", no display name and version 1.1.1; and the program icon is set only
 * after a window has first been painted.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "WaitFor.h"
#include "ui/AppIcon.h"

// argv[0] never appears, so {"tevora"} alone gives "". For {" a ", "b"} the result is " a " + " "
// + "b" = " a  b".
TEST(CommandLine, ArgumentsJoinedByOneBlankExactlyAsReceived) {
  const std::vector<std::pair<std::vector<const char*>, const char*>> cases = {
      {{"tevora"}, ""},
      {{"tevora", "/My Movies/clip one.swf"}, "/My Movies/clip one.swf"},
      {{"tevora", "-style", "x.swf"}, "-style x.swf"},  // not an option: a movie
      {{"tevora", "\"/q.swf\""}, "\"/q.swf\""},         // quotes stay
      {{"tevora", " a ", "b"}, " a  b"},                // nothing trimmed
      {{"tevora", "影片.swf"}, "影片.swf"},
  };
  for (const auto& [argv, expected] : cases) {
    // The count and argv.data() are passed the way main receives them.
    EXPECT_EQ(app::CommandLineText(static_cast<int>(argv.size()), argv.data()), QString::fromUtf8(expected));
  }
}

TEST(ApplicationNames, WindowClassIsPlainAsciiAndTitlesStandAlone) {
  app::NameApplication();
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("tevora"));  // the X11 window class
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString());          // nothing added to titles
  EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.1.1"));
}

// The program's icon comes once a window has been painted, not before.
TEST(ApplicationIcon, GivenOnceAWindowHasBeenPainted) {
  const QIcon before = QApplication::windowIcon();
  QWidget window;
  app::SetWindowIconAfterFirstPaint(ui::AppIcon());
  // Pending events run first, so an icon set right away would already show here, while only an
  // unshown window exists.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::windowIcon().cacheKey(), before.cacheKey());  // nothing painted yet
  window.resize(80, 60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The icon may arrive after the expose, so the test polls for it instead of checking once.
  EXPECT_TRUE(waitFor([&] { return QApplication::windowIcon().cacheKey() != before.cacheKey(); }));
  // The previous icon is restored so later tests start from the same application icon.
  QApplication::setWindowIcon(before);
}
