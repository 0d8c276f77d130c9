#pragma once

#include <cstddef>
#include <cstdint>

// Decodes arbitrary bytes as the body of each bitmap tag (the first byte
// picks the tag; for DefineBits the next two give the length of JPEG tables
// in front of the body). Traps when a decoded image breaks the bitmap
// limits or is not premultiplied ARGB32 with every colour within its alpha.
void exerciseBitmap(const uint8_t* data, size_t size);
