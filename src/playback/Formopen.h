#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace playback {

// The open-location dialog: an address typed in, or a file browsed for,
// opened on "确定". It is hidden, not destroyed, by its buttons (so it keeps
// the address for the next time), and destroyed by the title bar's close box.
class Formopen : public QDialog {
  Q_OBJECT

 public:
  using OpenMovie = std::function<void(const QString& address)>;
  Formopen(OpenMovie openMovie, QWidget* owner);

  QLabel* Label2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Texturl = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

  // "确定": an empty address is refused with a message; anything else,
  // blanks included, is opened unchanged.
  void Command1_Click();
  // "取消": hides the dialog.
  void Command2_Click();
  // "浏览(&B)...": a chosen file's path replaces the address.
  void Command3_Click();

 protected:
  void reject() override;  // Esc
  void closeEvent(QCloseEvent* event) override;

 private:
  OpenMovie openMovie_;
  QString browsed_;  // the file chosen in the file dialog before
};

}  // namespace playback
