#pragma once

// The character dictionary: what each character id of a movie stands for.
// Every define tag adds one character (the first definition of an id holds);
// the kind says what builds and draws it. A new kind of character joins by
// a row in the define-tag table (Characters.cpp) and a builder of its own.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "swf/read/Movie.h"

namespace swf {

struct Character {
  enum class Kind : uint8_t {
    Shape, MorphShape, Bitmap, Font, Text, EditText, Button, Sprite, Sound, Video, BinaryData
  };
  Kind kind = Kind::Shape;
  uint8_t version = 1;  // of its kind's define tag: DefineShape3 is 3, DefineBitsJPEG2 is 2
  TagRecord tag;        // the define tag; its body starts with the id
  int timeline = -1;    // sprites: the index of their timeline
};

// The kind and version a tag defines, or nothing for a tag that defines no
// character.
struct CharacterTag {
  Character::Kind kind;
  uint8_t version;
};
std::optional<CharacterTag> characterTag(uint16_t tagCode);

class CharacterDictionary {
 public:
  // Adds the character under `id` unless the id is taken. Returns whether it did.
  bool add(uint16_t id, const Character& c) { return byId_.try_emplace(id, c).second; }
  const Character* find(uint16_t id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &it->second;
  }
  size_t size() const { return byId_.size(); }

 private:
  std::unordered_map<uint16_t, Character> byId_;
};

}  // namespace swf
