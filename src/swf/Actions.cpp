#include "swf/Actions.h"

#include "swf/ByteReader.h"
#include "swf/Records.h"

namespace swf {
namespace {

FrameAction action(FrameAction::Kind kind, int frame = 0) {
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
  while (out.size() < limit && in.readU8(code) && code != 0x00) {
    uint16_t length = 0;
    if (code >= 0x80 && !in.readU16(length)) break;
    std::span<const uint8_t> payload;
    if (!in.readBytes(length, payload)) break;
    ByteReader args(payload);
    if (code == 0x8B) {  // SetTarget: "" comes back to this timeline
      std::string target;
      otherTarget = readString(args, target) && !target.empty();
      continue;
    }
    if (code == 0x20) {  // SetTarget2: a target from the stack, never this one for sure
      otherTarget = true;
      continue;
    }
    if (code == 0x9D) break;  // If: what follows depends on values only the interpreter has
    if (code == 0x99) {       // Jump: followed forwards, a loop ends the block
      int16_t offset;
      if (!args.readS16(offset) || offset < 0 || !in.skip(static_cast<size_t>(offset))) break;
      continue;
    }
    if (otherTarget) continue;
    switch (code) {
      case 0x04: out.push_back(action(FrameAction::Kind::NextFrame)); break;
      case 0x05: out.push_back(action(FrameAction::Kind::PreviousFrame)); break;
      case 0x06: out.push_back(action(FrameAction::Kind::Play)); break;
      case 0x07: out.push_back(action(FrameAction::Kind::Stop)); break;
      case 0x81: {
        uint16_t frame;
        if (args.readU16(frame)) out.push_back(action(FrameAction::Kind::GotoFrame, frame));
        break;
      }
      case 0x8C: {
        FrameAction a = action(FrameAction::Kind::GotoLabel);
        if (readString(args, a.label)) out.push_back(std::move(a));
        break;
      }
      default: break;  // the script interpreter's business
    }
  }
  return out;
}

}  // namespace swf
