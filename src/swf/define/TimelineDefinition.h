#pragma once

// A timeline as defined: the main timeline or a sprite's, as the tags of
// each frame that act on it (places, removes and action blocks), kept as
// references into the movie's bytes and decoded as they are played, and its
// frame labels, indexed once.

#include <QByteArray>
#include <QHash>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "swf/read/Movie.h"

namespace swf {

class TimelineDefinition {
 public:
  // At least 1 once built.
  int frameCount() const { return static_cast<int>(frameStarts_.size()) - 1; }
  std::span<const TagRecord> frameTags(int frame) const;

  // The frame of a label: an exact match first, then one that differs only
  // in ASCII letter case. -1 if none.
  int findLabel(std::string_view label) const;
  size_t labelCount() const { return labels_.size(); }

  // Building.
  void addTag(const TagRecord& t) { tags_.push_back(t); }
  // Ends the frame being built.
  void endFrame() { frameStarts_.push_back(static_cast<uint32_t>(tags_.size())); }
  // Pads with empty frames, or cuts, to `frames` frames.
  void setFrameCount(int frames);
  // Labels the frame being built; the first of a name holds. Returns false,
  // keeping nothing, for a label over limits::kMaxLabelBytes or a timeline
  // that has its limit of labels.
  bool addLabel(std::string_view label);

 private:
  std::vector<TagRecord> tags_;
  std::vector<uint32_t> frameStarts_{0};  // frame f's tags: [frameStarts_[f], frameStarts_[f + 1])
  // Qt's hashes are seeded per process, so no set of labels can be chosen
  // to collide.
  QHash<QByteArray, int> labels_;
  QHash<QByteArray, int> foldedLabels_;  // ASCII lower case
};

}  // namespace swf
