/*
 * Builds the about window: a fixed-size tool window laid out from twip positions. It shows the
 * icon, the title, the version and a description that is shrunk until it fits. The constructor
 * places the controls. Form_Load then fills in the texts and the icon, and when a skin path is
 * given and loads, it dresses the window through its own Skn member. OK only closes the window,
 * and closing deletes it.
 */
#include "ui/frmAbout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "ui/AppTexts.h"
#include "ui/Twips.h"

namespace ui {
namespace {

constexpr int kMajor = 1, kMinor = 1, kRevision = 1;

// The description must show whole in its place, whatever the desktop's font:
// a smaller size until it fits.
void fitText(QLabel* label) {
  QFont font = label->font();
  // There are at most eight shrinks of 7% each, so the size falls no lower than about 56%
  // (0.93^8). If the text still does not fit, the last size is kept.
  for (int step = 0; step < 8; ++step) {
    // The text is measured against the label's width inside a very tall box, so only the wrapped
    // height is compared.
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 10'000),
                                                          Qt::TextWordWrap | label->alignment(), label->text());
    if (needed.height() <= label->height()) break;
    font.setPointSizeF(font.pointSizeF() * 0.93);
  }
  label->setFont(font);
}

}  // namespace

frmAbout::frmAbout(const QIcon& icon, const QString& skinPath)
    // A tool window: no task-bar button, and no owner.
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setAttribute(Qt::WA_DeleteOnClose);
  // 5325 by 3405 twips is 355 by 227 pixels.
  setFixedSize(TwipsToPixels(5325), TwipsToPixels(3405));

  picIcon = placed(new QLabel(this), "picIcon", 240, 240, 540, 540);
  picIcon->setAccessibleName(QStringLiteral("图标"));
  lblTitle = placed(new QLabel(this), "lblTitle", 960, 120, 2295, 495);
  QFont titleFont = lblTitle->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);
  lblVersion = placed(new QLabel(this), "lblVersion", 960, 840, 3975, 255);
  SkinLabel1 = placed(new QLabel(QStringLiteral("Tevoraflash播放器是一个界面简洁美观，功能强大，集播放flash与搜索flash于一体的"
                                                "flash播放工具。\r\n它支持播放本机flash文件，internet网页flash文件。"),
                                 this),
                      "SkinLabel1", 960, 1320, 3975, 975);
  SkinLabel1->setWordWrap(true);
  SkinLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  fitText(SkinLabel1);
  cmdOK = placed(new QPushButton(QStringLiteral("确定"), this), "cmdOK", 3240, 2640, 1500, 345);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

  Form_Load(icon, skinPath);
}

void frmAbout::Form_Load(const QIcon& icon, const QString& skinPath) {
  setWindowTitle(QStringLiteral("关于 ") + ui::kAppTitle);
  lblVersion->setText(QStringLiteral("版本 %1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision));
  lblTitle->setText(ui::kAppTitle);
  // The pixmap is drawn at the label's pixel size, which was set just before from its twip
  // geometry.
  picIcon->setPixmap(icon.pixmap(picIcon->size()));
  setWindowIcon(icon);
  if (!skinPath.isEmpty() && Skn.LoadSkinFile(skinPath)) Skn.ApplySkinToWindow(this);
}

void frmAbout::cmdOK_Click() { close(); }

}  // namespace ui
