#pragma once

#include <QDialog>
#include <QIcon>

#include "ui/Skn.h"

class QLabel;
class QPushButton;

namespace ui {

// The about box: the program's icon, title, version and description, in the
// skin of the last skin item chosen on the main window. One at a time; it is
// destroyed when closed.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  // `skinPath`: the skin file of the main window's last skin item; "" keeps
  // the desktop's look.
  frmAbout(const QIcon& icon, const QString& skinPath);

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* SkinLabel1 = nullptr;
  QPushButton* cmdOK = nullptr;
  ui::Skn Skn;  // its own skin component

  // Closes (and so destroys) the box. Enter presses "确定"; Esc closes the
  // box the way every dialog's Esc does, to the same end.
  void cmdOK_Click();

 private:
  void Form_Load(const QIcon& icon, const QString& skinPath);
};

}  // namespace ui
