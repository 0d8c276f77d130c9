/*
 * Tests the file-dialog helpers in two layers. ui::NameFilters turns a
 * "description|patterns|description|patterns" filter into Qt name-filter strings. ui::AskForFile
 * then opens a modal QFileDialog built from a FileQuestion. The last test inspects that dialog
 * from a zero-delay timer while it runs, then cancels it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QFileDialog>

#include "ui/StandardDialogs.h"

// Each pair becomes "description (patterns)": ";" between patterns becomes a space and "*.*"
// becomes "*". A filter with no pattern part yields an empty list.
TEST(StandardDialogs, FiltersShowTheirDescriptionAndMatchWhatTheyPromise) {
  struct Case {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"flash文件(*.swf)|*.swf|所有文件 (*.*)|*.*", {"flash文件(*.swf) (*.swf)", "所有文件 (*.*) (*)"}},
      {"Skin files (*.skn)|*.skn", {"Skin files (*.skn) (*.skn)"}},
      {"Pictures|*.png;*.jpg", {"Pictures (*.png *.jpg)"}},
      {"", {}},
      {"a description without patterns", {}},
  };
  // The filter text is streamed after a failed comparison so the failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(ui::NameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST(StandardDialogs, QtsFileDialogShowsTheDescriptionsAsWritten) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // HideNameFilterDetails strips the trailing " (patterns)" Qt reads as details. The pattern group
  // NameFilters appends is what gets stripped, so a description that itself ends in parentheses
  // survives whole.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(ui::NameFilters(QStringLiteral("flash文件(*.swf)|*.swf|所有文件 (*.*)|*.*")));
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  QStringList shown;
  for (int i = 0; i < types->count(); ++i) shown.append(types->itemText(i));
  EXPECT_EQ(shown, (QStringList{QStringLiteral("flash文件(*.swf)"), QStringLiteral("所有文件 (*.*)")}));
}

TEST(StandardDialogs, TheDesktopsDialogIsAskedWhatTheQuestionSays) {
  QTemporaryDir dir;
  const QString start = dir.filePath(QStringLiteral("上次.swf"));
  struct Case {
    ui::FileQuestion::Kind kind;
    QFileDialog::AcceptMode accept;
    QFileDialog::FileMode mode;
  } cases[] = {
      {ui::FileQuestion::Kind::Open, QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
      {ui::FileQuestion::Kind::Save, QFileDialog::AcceptSave, QFileDialog::AnyFile},
      {ui::FileQuestion::Kind::Folder, QFileDialog::AcceptOpen, QFileDialog::Directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    bool seen = false;
    // The zero-delay timer fires only once AskForFile's modal loop is running, so the dialog can
    // be found as the active modal widget. ASSERT_NE only leaves the lambda; seen then stays
    // false, and EXPECT_TRUE(seen) reports it.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("标题"));
      EXPECT_EQ(dialog->acceptMode(), c.accept);
      EXPECT_EQ(dialog->fileMode(), c.mode);
      EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));  // a save asks before replacing
      EXPECT_EQ(dialog->defaultSuffix(), QString());                         // the name is kept as typed
      if (c.kind != ui::FileQuestion::Kind::Folder) {
        EXPECT_EQ(dialog->nameFilters(), ui::NameFilters(QStringLiteral("flash文件(*.swf)|*.swf|所有文件 (*.*)|*.*")));
      }
      // For Open and Save, start is a file inside dir, so the dialog must open in that file's
      // folder. For Folder, start is dir itself.
      EXPECT_EQ(dialog->directory().absolutePath(), dir.path());  // starts where the last choice was
      dialog->reject();
    });
    // Folder questions pass no filter, which is why name filters are checked only for the other
    // kinds.
    const bool folder = c.kind == ui::FileQuestion::Kind::Folder;
    const QString chosen = ui::AskForFile(
        nullptr, {.kind = c.kind,
                  .title = QStringLiteral("标题"),
                  .filter = folder ? QString() : QStringLiteral("flash文件(*.swf)|*.swf|所有文件 (*.*)|*.*"),
                  .start = folder ? dir.path() : start});
    EXPECT_TRUE(seen);
    EXPECT_EQ(chosen, QString());  // cancelled
  }
}
