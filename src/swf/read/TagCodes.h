/*
 * Names the tag codes that readTagHeader takes from the top 10 bits of each tag header. Any value
 * here must stay below 1024 to ever match a TagRecord code. The names are grouped by what the tags
 * define rather than by number, and no two share a value. Movie::load itself tests only End,
 * ShowFrame and SetBackgroundColor.
 */
#pragma once

// The codes of the tags a movie is made of, by name. Every part of the engine
// names tags through these; a code that is not here is skipped by its length.

#include <cstdint>

namespace swf::tag {

// Control: the frame structure and the movie's own settings.
inline constexpr uint16_t End = 0;
// Counted while indexing. The count is the frame total of a truncated movie, and the fallback for
// a complete one whose header declares 0 frames.
inline constexpr uint16_t ShowFrame = 1;
// Only the first such tag with at least three body bytes sets the background; its bytes are read
// as red, green, blue.
inline constexpr uint16_t SetBackgroundColor = 9;
inline constexpr uint16_t Protect = 24;
inline constexpr uint16_t FrameLabel = 43;
inline constexpr uint16_t ExportAssets = 56;
inline constexpr uint16_t ImportAssets = 57;
inline constexpr uint16_t EnableDebugger = 58;
// Its code is 64, not next to EnableDebugger at 58; a check for one name never matches the other.
inline constexpr uint16_t EnableDebugger2 = 64;
inline constexpr uint16_t ScriptLimits = 65;
inline constexpr uint16_t SetTabIndex = 66;
inline constexpr uint16_t FileAttributes = 69;
// Code 71, apart from ImportAssets at 57; each must be tested by its own name.
inline constexpr uint16_t ImportAssets2 = 71;
inline constexpr uint16_t SymbolClass = 76;
inline constexpr uint16_t Metadata = 77;
inline constexpr uint16_t DefineScalingGrid = 78;
inline constexpr uint16_t DefineSceneAndFrameLabelData = 86;
inline constexpr uint16_t EnableTelemetry = 93;

// Display list.
inline constexpr uint16_t PlaceObject = 4;
inline constexpr uint16_t RemoveObject = 5;
inline constexpr uint16_t PlaceObject2 = 26;
inline constexpr uint16_t RemoveObject2 = 28;
inline constexpr uint16_t PlaceObject3 = 70;

// Shapes and morph shapes.
inline constexpr uint16_t DefineShape = 2;
inline constexpr uint16_t DefineShape2 = 22;
inline constexpr uint16_t DefineShape3 = 32;
inline constexpr uint16_t DefineShape4 = 83;
// Listed after DefineShape4 though its code is lower, so order within a group says nothing about
// code order.
inline constexpr uint16_t DefineMorphShape = 46;
inline constexpr uint16_t DefineMorphShape2 = 84;

// Bitmaps.
inline constexpr uint16_t DefineBits = 6;
inline constexpr uint16_t JPEGTables = 8;
inline constexpr uint16_t DefineBitsLossless = 20;
inline constexpr uint16_t DefineBitsJPEG2 = 21;
inline constexpr uint16_t DefineBitsJPEG3 = 35;
inline constexpr uint16_t DefineBitsLossless2 = 36;
inline constexpr uint16_t DefineBitsJPEG4 = 90;

// Fonts and text.
inline constexpr uint16_t DefineFont = 10;
inline constexpr uint16_t DefineText = 11;
inline constexpr uint16_t DefineFontInfo = 13;
inline constexpr uint16_t DefineText2 = 33;
inline constexpr uint16_t DefineEditText = 37;
inline constexpr uint16_t DefineFont2 = 48;
inline constexpr uint16_t DefineFontInfo2 = 62;
inline constexpr uint16_t DefineFontAlignZones = 73;
inline constexpr uint16_t CSMTextSettings = 74;
inline constexpr uint16_t DefineFont3 = 75;
inline constexpr uint16_t DefineFontName = 88;
inline constexpr uint16_t DefineFont4 = 91;

// Buttons.
inline constexpr uint16_t DefineButton = 7;
inline constexpr uint16_t DefineButtonSound = 17;
inline constexpr uint16_t DefineButtonCxform = 23;
inline constexpr uint16_t DefineButton2 = 34;

// Sprites.
inline constexpr uint16_t DefineSprite = 39;

// Sound.
inline constexpr uint16_t DefineSound = 14;
inline constexpr uint16_t StartSound = 15;
inline constexpr uint16_t SoundStreamHead = 18;
inline constexpr uint16_t SoundStreamBlock = 19;
// Code 45, far from SoundStreamHead at 18; the two are separate codes.
inline constexpr uint16_t SoundStreamHead2 = 45;
// Code 89, apart from StartSound at 15.
inline constexpr uint16_t StartSound2 = 89;

// Video.
inline constexpr uint16_t DefineVideoStream = 60;
inline constexpr uint16_t VideoFrame = 61;

// Scripts.
inline constexpr uint16_t DoAction = 12;
inline constexpr uint16_t DoInitAction = 59;
inline constexpr uint16_t DoABC = 82;

// Other data.
inline constexpr uint16_t DefineBinaryData = 87;

}  // namespace swf::tag
