#pragma once

#include <memory>

#include "SwfWriter.h"
#include "swf/MovieDefinition.h"

namespace swftest {

// The engine's view of a written movie; null if it does not load.
inline std::shared_ptr<const swf::MovieDefinition> definitionOf(const Bytes& file) {
  auto movie = swf::Movie::load(file);
  return movie ? std::make_shared<const swf::MovieDefinition>(movie) : nullptr;
}

}  // namespace swftest
