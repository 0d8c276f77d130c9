/*
 * Builds the open-location dialog and hands a typed or browsed address to the OpenMovie callback
 * given at construction. Command1 refuses an empty address with a message, otherwise calls the
 * callback and hides. Command2 and Esc, through reject, only hide, so the same dialog and its
 * typed text remain for the next showing. Command3 fills the address field from a file dialog and
 * remembers the choice as the next starting point. Only the close box destroys the dialog, through
 * deleteLater.
 */
#include "playback/Formopen.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/AppTexts.h"
#include "ui/StandardDialogs.h"
#include "ui/Twips.h"

namespace playback {

using ui::placed;

Formopen::Formopen(OpenMovie openMovie, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      openMovie_(std::move(openMovie)) {
  setObjectName(QStringLiteral("Formopen"));
  setWindowTitle(QStringLiteral("打开"));
  // The size is given in twips and converted to pixels. The dialog cannot be resized, so the twip
  // positions below stay inside it.
  setFixedSize(ui::TwipsToPixels(5580), ui::TwipsToPixels(2085));

  // Created in tab order.
  Texturl = placed(new QLineEdit(this), "Texturl", 1020, 840, 4335, 315);
  Label1 = placed(new QLabel(QStringLiteral("地址："), this), "Label1", 240, 840, 615, 375);
  Command1 = placed(new QPushButton(QStringLiteral("确定"), this), "Command1", 1920, 1380, 1035, 375);
  Command2 = placed(new QPushButton(QStringLiteral("取消"), this), "Command2", 3060, 1380, 1035, 375);
  Command3 = placed(new QPushButton(QStringLiteral("浏览(&B)..."), this), "Command3", 4200, 1380, 1215, 375);
  Label2 = placed(new QLabel(QStringLiteral("请输入本机或远程地址，单击“浏览”来打开本地文件。"), this), "Label2",
                  240, 180, 5055, 435);
  Label2->setWordWrap(true);
  Label1->setBuddy(Texturl);
  Texturl->setAccessibleName(QStringLiteral("地址"));
  Command1->setDefault(true);

  connect(Command1, &QPushButton::clicked, this, &Formopen::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Formopen::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Formopen::Command3_Click);
}

void Formopen::Command1_Click() {
  if (Texturl->text().isEmpty()) {
    ui::ShowInformation(this, ui::kAppTitle, QStringLiteral("请输入文件名！"));
    return;
  }
  // The callback runs before hide(), and the text stays in the field for the next showing.
  openMovie_(Texturl->text());
  hide();
}

void Formopen::Command2_Click() { hide(); }

void Formopen::Command3_Click() {
  // As typed: the name need not exist (the player then shows nothing).
  const QString chosen = ui::AskForFile(this, {.kind = ui::FileQuestion::Kind::Open,
                                               .title = QStringLiteral("打开"),
                                               .filter = ui::kMovieFileFilter,
                                               .start = browsed_,
                                               .mustExist = false});
  // An empty result leaves the field and browsed_ as they were.
  if (chosen.isEmpty()) return;
  browsed_ = chosen;
  Texturl->setText(chosen);
}

// Esc takes the same path as 取消, so the dialog only hides and keeps its address.
void Formopen::reject() { Command2_Click(); }

void Formopen::closeEvent(QCloseEvent* event) {
  // The close box ends this dialog for good: the next one starts empty.
  event->accept();
  deleteLater();
}

}  // namespace playback
