#include "swf/define/ActionTags.h"

#include "swf/read/ActionCodes.h"
#include "swf/read/ByteReader.h"
#include "swf/read/Records.h"

namespace swf {
namespace {

FrameAction timelineAction(FrameAction::Kind kind, int frame = 0) {
  FrameAction a;
  a.kind = kind;
  a.frame = frame;
  return a;
}

}  // namespace

std::vector<FrameAction> decodeFrameActions(std::span<const uint8_t> block, size_t limit) {
  std::vector<FrameAction> out;
  ByteReader in(block);
  uint8_t code;
  bool otherTarget = false;  // inside tellTarget: the actions are for another timeline
  while (out.size() < limit && in.readU8(code) && code != action::End) {
    uint16_t length = 0;
    if (code >= action::kFirstWithPayload && !in.readU16(length)) break;
    std::span<const uint8_t> payload;
    if (!in.readBytes(length, payload)) break;
    ByteReader args(payload);
    if (code == action::SetTarget) {  // "" comes back to this timeline
      std::string target;
      otherTarget = readString(args, target) && !target.empty();
      continue;
    }
    if (code == action::SetTarget2) {  // a target from the stack, never this one for sure
      otherTarget = true;
      continue;
    }
    if (code == action::If) break;  // what follows depends on values only the interpreter has
    if (code == action::Jump) {     // followed forwards, a loop ends the block
      int16_t offset;
      if (!args.readS16(offset) || offset < 0 || !in.skip(static_cast<size_t>(offset))) break;
      continue;
    }
    if (otherTarget) continue;
    switch (code) {
      case action::NextFrame: out.push_back(timelineAction(FrameAction::Kind::NextFrame)); break;
      case action::PreviousFrame: out.push_back(timelineAction(FrameAction::Kind::PreviousFrame)); break;
      case action::Play: out.push_back(timelineAction(FrameAction::Kind::Play)); break;
      case action::Stop: out.push_back(timelineAction(FrameAction::Kind::Stop)); break;
      case action::GotoFrame: {
        uint16_t frame;
        if (args.readU16(frame)) out.push_back(timelineAction(FrameAction::Kind::GotoFrame, frame));
        break;
      }
      case action::GotoLabel: {
        FrameAction a = timelineAction(FrameAction::Kind::GotoLabel);
        if (readString(args, a.label)) {
          // Labels are kept up to their limit: anything longer matches none.
          if (a.label.size() > limits::kMaxLabelBytes) a.label.resize(limits::kMaxLabelBytes + 1);
          out.push_back(std::move(a));
        }
        break;
      }
      default: break;  // the script interpreter's business
    }
  }
  return out;
}

}  // namespace swf
