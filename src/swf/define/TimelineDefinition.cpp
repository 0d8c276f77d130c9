/*
 * Stores a timeline's tags in one vector, split into frames by a list of start indices, and its
 * labels in two hashes: one exact and one ASCII-lowercased. Building appends tags, ends frames and
 * labels the frame being built; lookups read the finished tables.
 */
#include "swf/define/TimelineDefinition.h"

#include "swf/Limits.h"

namespace swf {
namespace {

// Wraps the view's bytes without copying them, for a lookup only; the view must outlive the
// result.
QByteArray bytesOf(std::string_view s) {
  return QByteArray::fromRawData(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray asciiLower(std::string_view s) {
  QByteArray out(s.data(), static_cast<qsizetype>(s.size()));
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::span<const TagRecord> TimelineDefinition::frameTags(int frame) const {
  if (frame < 0 || frame >= frameCount()) return {};
  // With starts {0, 3, 3, 5}, frame 1 is empty and frame 2 is tags 3 and 4.
  return std::span(tags_).subspan(frameStarts_[frame], frameStarts_[frame + 1] - frameStarts_[frame]);
}

void TimelineDefinition::setFrameCount(int frames) {
  // Declared frames beyond the last ShowFrame are empty; frames beyond the
  // declared count are never shown.
  while (frameCount() < frames) frameStarts_.push_back(frameStarts_.back());
  // Cutting keeps frames + 1 starts; tags past the cut stay in tags_ but no frame reaches them.
  if (frameCount() > frames) frameStarts_.resize(frames + 1);
}

bool TimelineDefinition::addLabel(std::string_view label) {
  if (label.size() > limits::kMaxLabelBytes || static_cast<size_t>(labels_.size()) >= limits::kMaxLabelsPerTimeline) {
    return false;
  }
  const int frame = frameCount();
  const QByteArray name(label.data(), static_cast<qsizetype>(label.size()));
  // QHash::insert would replace an existing entry, so the contains check keeps the first frame
  // given a name.
  if (!labels_.contains(name)) labels_.insert(name, frame);
  const QByteArray folded = asciiLower(label);
  if (!foldedLabels_.contains(folded)) foldedLabels_.insert(folded, frame);
  return true;
}

int TimelineDefinition::findLabel(std::string_view label) const {
  if (labels_.isEmpty() || label.size() > limits::kMaxLabelBytes) return -1;
  if (const auto it = labels_.constFind(bytesOf(label)); it != labels_.cend()) return *it;
  if (const auto it = foldedLabels_.constFind(asciiLower(label)); it != foldedLabels_.cend()) return *it;
  return -1;
}

}  // namespace swf
