/*
 * Reads button definitions into `Button` records. The shape records come first, and then the
 * actions. Version 1 has one block that runs on release over the button. Version 2 has a chain of
 * condition blocks, located by an offset stored after the flags. Each block is decoded by
 * `decodeFrameActions`. `applyButtonCxform` later overwrites every record's colour transform.
 */
#include "swf/define/ButtonTags.h"

#include "swf/Limits.h"
#include "swf/define/DisplayTags.h"
#include "swf/read/ByteReader.h"

namespace swf {

bool parseButton(std::span<const uint8_t> body, int version, Button& out) {
  ByteReader in(body);
  out = {};
  if (!in.readU16(out.id)) return false;
  uint16_t actionOffset = 0;
  size_t actionsAt = 0;
  // The action offset counts from its own position, so that position is recorded before the offset
  // is read.
  if (version >= 2) {
    uint8_t flags;
    if (!in.readU8(flags)) return false;
    out.trackAsMenu = flags & 1;
    actionsAt = in.position();
    if (!in.readU16(actionOffset)) return false;
  }
  // The record list ends at a zero flags byte, and its length is capped by
  // `limits::kMaxShapeStyles`.
  for (size_t n = 0; n < limits::kMaxShapeStyles; ++n) {
    uint8_t flags;
    if (!in.readU8(flags) || flags == 0) break;
    ButtonRecord r;
    // The low four bits are the `ButtonRecord::State` bits it shows in.
    r.states = flags & 0x0F;
    if (!in.readU16(r.character) || !in.readU16(r.depth) || !readMatrix(in, r.matrix)) return false;
    if (version >= 2) {
      // Only version 2 records carry a colour transform, and it includes alpha.
      if (!readColorTransform(in, r.colorTransform, true)) return false;
      if (flags & 0x10) {  // filters are not drawn: stepped over
        uint8_t count;
        if (!in.readU8(count)) return false;
        for (int i = 0; i < count; ++i) {
          Filter f;
          if (!readFilter(in, f)) return false;
        }
      }
      uint8_t blend;
      if ((flags & 0x20) && !in.readU8(blend)) return false;
    }
    out.records.push_back(r);
  }
  // In version 1 the rest of the body is a single action block, bound to a click.
  if (version < 2) {
    std::span<const uint8_t> rest;
    in.readBytes(in.remaining(), rest);
    out.actions.push_back({ButtonActions::OverDownToOverUp, 0, decodeFrameActions(rest)});
    return true;
  }
  // An offset of 0 means the button has no actions. An offset past the body is treated the same
  // way.
  if (actionOffset == 0 || !in.seek(actionsAt + actionOffset)) return true;
  for (size_t n = 0; n < limits::kMaxFrameActions; ++n) {
    const size_t at = in.position();
    uint16_t size, conditions;
    if (!in.readU16(size) || !in.readU16(conditions)) break;
    // The two bytes as stored, first byte high.
    conditions = static_cast<uint16_t>((conditions & 0xFF) << 8 | conditions >> 8);
    // A size of 0 marks the last block, which runs to the end of the body. Other blocks end at
    // their start plus their size.
    const size_t end = size == 0 ? body.size() : std::min(body.size(), at + size);
    // A size smaller than the four header bytes would end before the block's own header, so the
    // chain stops there.
    if (end < in.position()) break;
    std::span<const uint8_t> block;
    in.readBytes(end - in.position(), block);
    // Keeps the nine condition bits. Bits 1–7 are the key code. For example, 0x0818 gives the
    // conditions 0x0800 and the key (0x18&0xFE)>>1 = 12.
    out.actions.push_back({static_cast<uint16_t>(conditions & 0xFF01), static_cast<uint8_t>((conditions & 0xFE) >> 1),
                           decodeFrameActions(block)});
    if (size == 0) break;
  }
  return true;
}

void applyButtonCxform(std::span<const uint8_t> body, Button& button) {
  ByteReader in(body);
  uint16_t id;
  ColorTransform cx;
  // `DefineButtonCxform` stores the transform without alpha.
  if (!in.readU16(id) || !readColorTransform(in, cx, false)) return;
  for (ButtonRecord& r : button.records) r.colorTransform = cx;
}

}  // namespace swf
