#pragma once

#include <QMenu>

class FlashPlayer;

namespace playback {

// The player's own context menu: zoom, quality, play, loop, rewind and
// stepping, each acting on the player it was made for. Items that need a
// movie are unavailable without one.
class PlayerContextMenu : public QMenu {
  Q_OBJECT

 public:
  explicit PlayerContextMenu(FlashPlayer* player);
};

}  // namespace playback
