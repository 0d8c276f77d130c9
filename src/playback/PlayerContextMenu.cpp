/*
 * Builds the context menu from the player's state at the moment it is made. The quality, play and
 * loop check marks and the availability of movie items are read once and are not updated while the
 * menu is open. Each action is connected with the player as context object, so the connections end
 * with the player.
 */
#include "playback/PlayerContextMenu.h"

#include <QActionGroup>

#include "playback/FlashPlayer.h"

namespace playback {

PlayerContextMenu::PlayerContextMenu(FlashPlayer* player) : QMenu(player) {
  setObjectName(QStringLiteral("playerContextMenu"));
  const bool movie = player->hasMovie();
  // item enables an action only when a movie was loaded at construction. The quality actions do
  // not use it, so they stay available without a movie.
  auto item = [&](QMenu* menu, const char* name, const QString& text, auto slot) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setEnabled(movie);
    connect(a, &QAction::triggered, player, slot);
    return a;
  };

  // Percentages are of the area shown: 50 halves it, so content grows, and 200 doubles it. showAll
  // passes 0.
  item(this, "zoomIn", QStringLiteral("放大"), [player] { player->Zoom(50); });
  item(this, "zoomOut", QStringLiteral("缩小"), [player] { player->Zoom(200); });
  item(this, "showAll", QStringLiteral("全部显示"), [player] { player->Zoom(0); });

  QMenu* quality = addMenu(QStringLiteral("品质"));
  quality->menuAction()->setObjectName(QStringLiteral("quality"));
  auto* group = new QActionGroup(quality);
  const std::pair<const char*, swf::Quality> levels[] = {
      {"低", swf::Quality::Low}, {"中", swf::Quality::Medium}, {"高", swf::Quality::High}};
  for (const auto& [text, level] : levels) {
    QAction* a = quality->addAction(QString::fromUtf8(text));
    a->setCheckable(true);
    a->setChecked(player->Quality() == level);
    a->setActionGroup(group);
    connect(a, &QAction::triggered, player, [player, chosen = level] { player->setQuality(chosen); });
  }
  addSeparator();

  // A checkable action's triggered signal carries its new checked state: checked plays, unchecked
  // stops.
  QAction* play = item(this, "play", QStringLiteral("播放"), [player](bool on) { on ? player->Play() : player->Stop(); });
  play->setCheckable(true);
  play->setChecked(player->IsPlaying());
  QAction* loop = item(this, "loop", QStringLiteral("循环"), [player](bool on) { player->setLoop(on); });
  loop->setCheckable(true);
  loop->setChecked(player->Loop());
  addSeparator();

  item(this, "rewind", QStringLiteral("倒带"), [player] { player->Rewind(); });
  item(this, "forward", QStringLiteral("前进"), [player] { player->StepForward(); });
  item(this, "back", QStringLiteral("后退"), [player] { player->StepBack(); });
}

}  // namespace playback
