/*
 * Maps define-tag codes to the kind of character they build and the version of that kind.
 * `characterTag` scans the table, and any code not listed there defines no character.
 */
#include "swf/define/Characters.h"

#include "swf/read/TagCodes.h"

namespace swf {
namespace {

struct DefineTag {
  uint16_t code;
  Character::Kind kind;
  uint8_t version;
};

using K = Character::Kind;
// One row per define tag. Each tag gets its version within its own kind, so `DefineBitsLossless`
// is version 1 even though `DefineBits` is too.
constexpr DefineTag kDefineTags[] = {
    {tag::DefineShape, K::Shape, 1},         {tag::DefineShape2, K::Shape, 2},
    {tag::DefineShape3, K::Shape, 3},        {tag::DefineShape4, K::Shape, 4},
    {tag::DefineMorphShape, K::MorphShape, 1}, {tag::DefineMorphShape2, K::MorphShape, 2},
    {tag::DefineBits, K::Bitmap, 1},         {tag::DefineBitsJPEG2, K::Bitmap, 2},
    {tag::DefineBitsJPEG3, K::Bitmap, 3},    {tag::DefineBitsJPEG4, K::Bitmap, 4},
    {tag::DefineBitsLossless, K::Bitmap, 1}, {tag::DefineBitsLossless2, K::Bitmap, 2},
    {tag::DefineFont, K::Font, 1},           {tag::DefineFont2, K::Font, 2},
    {tag::DefineFont3, K::Font, 3},          {tag::DefineFont4, K::Font, 4},
    {tag::DefineText, K::Text, 1},           {tag::DefineText2, K::Text, 2},
    {tag::DefineEditText, K::EditText, 1},   {tag::DefineButton, K::Button, 1},
    {tag::DefineButton2, K::Button, 2},      {tag::DefineSprite, K::Sprite, 1},
    {tag::DefineSound, K::Sound, 1},         {tag::DefineVideoStream, K::Video, 1},
    {tag::DefineBinaryData, K::BinaryData, 1},
};

}  // namespace

// A linear scan over a short table, where the first row with a matching code wins.
std::optional<CharacterTag> characterTag(uint16_t tagCode) {
  for (const DefineTag& d : kDefineTags) {
    if (d.code == tagCode) return CharacterTag{d.kind, d.version};
  }
  return std::nullopt;
}

}  // namespace swf
