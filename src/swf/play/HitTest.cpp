/*
 * Finds the topmost button under a stage point by walking the display list from the top down
 * through each object's matrix. A button's hit records are tested by mapping the point into each
 * character's own coordinates. One HitWork serves the whole query, so a heavy stage yields a miss
 * rather than a long search.
 */
#include "swf/play/HitTest.h"

#include "swf/Limits.h"

namespace swf {
namespace {

bool hitAreaContains(const MovieDefinition& movie, const Button& button, QPointF point, HitWork& work) {
  for (const ButtonRecord& r : button.records) {
    // Only records shown in the hit state count; a record whose matrix cannot be inverted is
    // passed over.
    if (!(r.states & ButtonRecord::Hit) || !r.matrix.isInvertible()) continue;
    if (characterContains(movie, r.character, 0, r.matrix.inverted().map(point), work, 1)) return true;
  }
  return false;
}

bool findTopmost(const std::vector<DisplayObject>& list, const QTransform& toStage, QPointF point,
                 const std::function<bool(const DisplayObject&, QPointF)>& hits, Stage::Path& path, int nesting) {
  if (nesting > limits::kMaxNesting) return false;
  // Lists run by rising depth, so walking them backwards meets the topmost object first; an object
  // is tested before its children.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const DisplayObject& o = *it;
    // Masks and hidden objects, with everything under them, are never hit.
    if (!o.visible || o.clipDepth > 0) continue;
    const QTransform m = o.matrix * toStage;
    if (!m.isInvertible()) continue;
    path.push_back(o.depth);
    if (hits(o, m.inverted().map(point))) return true;
    if ((o.timeline || o.isButton) && findTopmost(o.children, m, point, hits, path, nesting + 1)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

bool characterContains(const MovieDefinition& movie, uint16_t character, uint16_t ratio, QPointF point,
                       HitWork& work, int nesting) {
  // Each call spends one unit; once the work is gone, every test answers false.
  if (nesting > limits::kMaxNesting || !work.spend(1)) return false;
  const Character* c = movie.character(character);
  if (!c) return false;
  if (const TimelineDefinition* sprite = movie.sprite(*c)) {
    // Sprites are judged by what their first frame places, not by the frame on show.
    for (const TagRecord& t : sprite->frameTags(0)) {
      if (!work.spend(1)) return false;
      const std::optional<DisplayCommand> place = movie.displayCommand(t);
      if (!place || place->kind != DisplayCommand::Kind::Place || !place->hasCharacter) continue;
      if (!place->matrix.isInvertible()) continue;
      if (characterContains(movie, place->character, place->ratio, place->matrix.inverted().map(point), work,
                            nesting + 1)) {
        return true;
      }
    }
    return false;
  }
  const Shape* shape = movie.shape(character, ratio);
  // The bounds test comes first, so a shape away from the point costs nothing beyond its one unit.
  if (!shape || !shape->drawnBounds.contains(point) || !work.spend(shape->elementCount)) return false;
  for (const ShapeLayer& layer : shape->layers) {
    for (const QPainterPath& p : layer.fillPaths) {
      // Only fill outlines count: strokes do not.
      if (p.contains(point)) return true;
    }
  }
  return false;
}

Stage::Path topmostAt(const Stage& stage, QPointF stagePoint,
                      const std::function<bool(const DisplayObject&, QPointF)>& hits) {
  Stage::Path path;
  findTopmost(stage.displayList(), QTransform(), stagePoint, hits, path, 0);
  return path;
}

Stage::Path buttonAt(const Stage& stage, QPointF stagePoint) {
  const MovieDefinition& movie = stage.movie();
  HitWork work;
  return topmostAt(stage, stagePoint, [&](const DisplayObject& o, QPointF local) {
    const Button* button = o.isButton ? movie.button(o.character) : nullptr;
    return button && hitAreaContains(movie, *button, local, work);
  });
}

}  // namespace swf
