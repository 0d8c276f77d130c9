#include "swf/play/HitTest.h"

#include "swf/Limits.h"
#include "swf/read/TagCodes.h"

namespace swf {
namespace {

bool hitAreaContains(const MovieDefinition& movie, const Button& button, QPointF point, int nesting) {
  for (const ButtonRecord& r : button.records) {
    if (!(r.states & ButtonRecord::Hit) || !r.matrix.isInvertible()) continue;
    if (characterContains(movie, r.character, 0, r.matrix.inverted().map(point), nesting + 1)) return true;
  }
  return false;
}

// Searches `list` from the top down; `path` holds the depths down to it.
bool findButton(const MovieDefinition& movie, const std::vector<DisplayObject>& list, const QTransform& toStage,
                QPointF point, Stage::Path& path, int nesting) {
  if (nesting > limits::kMaxNesting) return false;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const DisplayObject& o = *it;
    if (!o.visible || o.clipDepth > 0) continue;
    const QTransform m = o.matrix * toStage;
    if (!m.isInvertible()) continue;
    path.push_back(o.depth);
    if (o.isButton) {
      const Button* button = movie.button(o.character);
      if (button && hitAreaContains(movie, *button, m.inverted().map(point), nesting)) return true;
    } else if (o.timeline && findButton(movie, o.children, m, point, path, nesting + 1)) {
      return true;
    }
    path.pop_back();
  }
  return false;
}

}  // namespace

bool characterContains(const MovieDefinition& movie, uint16_t character, uint16_t ratio, QPointF point, int nesting) {
  if (nesting > limits::kMaxNesting) return false;
  const Character* c = movie.character(character);
  if (!c) return false;
  if (const TimelineDefinition* sprite = movie.sprite(*c)) {
    for (const TagRecord& t : sprite->frameTags(0)) {
      const std::optional<DisplayCommand> place = movie.displayCommand(t);
      if (!place || place->kind != DisplayCommand::Kind::Place || !place->hasCharacter) continue;
      if (!place->matrix.isInvertible()) continue;
      if (characterContains(movie, place->character, place->ratio, place->matrix.inverted().map(point), nesting + 1)) {
        return true;
      }
    }
    return false;
  }
  const Shape* shape = movie.shape(character, ratio);
  if (!shape || !shape->drawnBounds.contains(point)) return false;
  for (const ShapeLayer& layer : shape->layers) {
    for (const QPainterPath& p : layer.fillPaths) {
      if (p.contains(point)) return true;
    }
  }
  return false;
}

Stage::Path buttonAt(const Stage& stage, QPointF stagePoint) {
  Stage::Path path;
  findButton(stage.movie(), stage.displayList(), QTransform(), stagePoint, path, 0);
  return path;
}

}  // namespace swf
