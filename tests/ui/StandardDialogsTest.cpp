#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>

#include "ui/StandardDialogs.h"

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
  for (const Case& c : cases) EXPECT_EQ(ui::NameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST(StandardDialogs, QtsFileDialogShowsTheDescriptionsAsWritten) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(ui::NameFilters(QStringLiteral("flash文件(*.swf)|*.swf|所有文件 (*.*)|*.*")));
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  QStringList shown;
  for (int i = 0; i < types->count(); ++i) shown.append(types->itemText(i));
  EXPECT_EQ(shown, (QStringList{QStringLiteral("flash文件(*.swf)"), QStringLiteral("所有文件 (*.*)")}));
}
