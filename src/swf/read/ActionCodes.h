/*
 * Names each action code as a one-byte constant, grouped by the file version that brought it in. A
 * code below kFirstWithPayload is the whole action on its own, and a code at or above it is
 * followed by a 16-bit length and that many bytes of payload. So a reader can step over any
 * action, known or not, using only its code and length. Within each group the codes are listed as
 * they are grouped, not in numeric order.
 */
#pragma once

// The codes of the actions in DoAction blocks (and, later, button and clip
// events), by name. Codes from 0x80 up carry a 16-bit length and a payload.

#include <cstdint>

namespace swf::action {

// A zero code ends the list of actions.
inline constexpr uint8_t End = 0x00;
// Comparing a code with this tells whether a length and payload follow, as for GotoFrame or Push.
inline constexpr uint8_t kFirstWithPayload = 0x80;

// Timeline control (SWF 3).
inline constexpr uint8_t NextFrame = 0x04;
inline constexpr uint8_t PreviousFrame = 0x05;
inline constexpr uint8_t Play = 0x06;
inline constexpr uint8_t Stop = 0x07;
inline constexpr uint8_t ToggleQuality = 0x08;
inline constexpr uint8_t StopSounds = 0x09;
// At 0x81 this carries a payload, unlike the frame steps above it.
inline constexpr uint8_t GotoFrame = 0x81;
inline constexpr uint8_t GetUrl = 0x83;
// This carries a payload, as SetTarget and GotoLabel do.
inline constexpr uint8_t WaitForFrame = 0x8A;
inline constexpr uint8_t SetTarget = 0x8B;
inline constexpr uint8_t GotoLabel = 0x8C;

// Stack machine (SWF 4).
inline constexpr uint8_t Add = 0x0A;
inline constexpr uint8_t Subtract = 0x0B;
inline constexpr uint8_t Multiply = 0x0C;
inline constexpr uint8_t Divide = 0x0D;
inline constexpr uint8_t Equals = 0x0E;
inline constexpr uint8_t Less = 0x0F;
inline constexpr uint8_t And = 0x10;
inline constexpr uint8_t Or = 0x11;
inline constexpr uint8_t Not = 0x12;
inline constexpr uint8_t StringEquals = 0x13;
inline constexpr uint8_t StringLength = 0x14;
inline constexpr uint8_t StringExtract = 0x15;
inline constexpr uint8_t Pop = 0x17;
inline constexpr uint8_t ToInteger = 0x18;
inline constexpr uint8_t GetVariable = 0x1C;
inline constexpr uint8_t SetVariable = 0x1D;
// At 0x20 this has no payload, unlike SetTarget at 0x8B.
inline constexpr uint8_t SetTarget2 = 0x20;
inline constexpr uint8_t StringAdd = 0x21;
inline constexpr uint8_t GetProperty = 0x22;
inline constexpr uint8_t SetProperty = 0x23;
inline constexpr uint8_t CloneSprite = 0x24;
inline constexpr uint8_t RemoveSprite = 0x25;
inline constexpr uint8_t Trace = 0x26;
inline constexpr uint8_t StartDrag = 0x27;
inline constexpr uint8_t EndDrag = 0x28;
inline constexpr uint8_t StringLess = 0x29;
inline constexpr uint8_t RandomNumber = 0x30;
inline constexpr uint8_t MbStringLength = 0x31;
inline constexpr uint8_t CharToAscii = 0x32;
inline constexpr uint8_t AsciiToChar = 0x33;
inline constexpr uint8_t GetTime = 0x34;
inline constexpr uint8_t MbStringExtract = 0x35;
inline constexpr uint8_t MbCharToAscii = 0x36;
inline constexpr uint8_t MbAsciiToChar = 0x37;
// This is at 0x8D, so it carries a payload, unlike the stack operations around it.
inline constexpr uint8_t WaitForFrame2 = 0x8D;
// Push, Jump, GetUrl2, If, Call and GotoFrame2 are all at 0x96 or above, so each is followed by a
// length.
inline constexpr uint8_t Push = 0x96;
inline constexpr uint8_t Jump = 0x99;
inline constexpr uint8_t GetUrl2 = 0x9A;
inline constexpr uint8_t If = 0x9D;
inline constexpr uint8_t Call = 0x9E;
inline constexpr uint8_t GotoFrame2 = 0x9F;

// Objects and functions (SWF 5 and later).
inline constexpr uint8_t Delete = 0x3A;
inline constexpr uint8_t Delete2 = 0x3B;
inline constexpr uint8_t DefineLocal = 0x3C;
inline constexpr uint8_t CallFunction = 0x3D;
inline constexpr uint8_t Return = 0x3E;
inline constexpr uint8_t Modulo = 0x3F;
inline constexpr uint8_t NewObject = 0x40;
inline constexpr uint8_t DefineLocal2 = 0x41;
inline constexpr uint8_t InitArray = 0x42;
inline constexpr uint8_t InitObject = 0x43;
inline constexpr uint8_t TypeOf = 0x44;
inline constexpr uint8_t TargetPath = 0x45;
inline constexpr uint8_t Enumerate = 0x46;
inline constexpr uint8_t Add2 = 0x47;
inline constexpr uint8_t Less2 = 0x48;
inline constexpr uint8_t Equals2 = 0x49;
inline constexpr uint8_t ToNumber = 0x4A;
inline constexpr uint8_t ToString = 0x4B;
inline constexpr uint8_t PushDuplicate = 0x4C;
inline constexpr uint8_t StackSwap = 0x4D;
inline constexpr uint8_t GetMember = 0x4E;
inline constexpr uint8_t SetMember = 0x4F;
inline constexpr uint8_t Increment = 0x50;
inline constexpr uint8_t Decrement = 0x51;
inline constexpr uint8_t CallMethod = 0x52;
inline constexpr uint8_t NewMethod = 0x53;
inline constexpr uint8_t InstanceOf = 0x54;
inline constexpr uint8_t Enumerate2 = 0x55;
inline constexpr uint8_t BitAnd = 0x60;
inline constexpr uint8_t BitOr = 0x61;
inline constexpr uint8_t BitXor = 0x62;
inline constexpr uint8_t BitLShift = 0x63;
inline constexpr uint8_t BitRShift = 0x64;
inline constexpr uint8_t BitURShift = 0x65;
inline constexpr uint8_t StrictEquals = 0x66;
inline constexpr uint8_t Greater = 0x67;
inline constexpr uint8_t StringGreater = 0x68;
inline constexpr uint8_t Extends = 0x69;
// CastOp, ImplementsOp and Throw fall between 0x2A and 0x2C, below the rest of this group, so none
// of them carries a payload.
inline constexpr uint8_t CastOp = 0x2B;
inline constexpr uint8_t ImplementsOp = 0x2C;
inline constexpr uint8_t Throw = 0x2A;
// Every code from here down is at or above 0x80 and carries a payload.
inline constexpr uint8_t StoreRegister = 0x87;
inline constexpr uint8_t ConstantPool = 0x88;
inline constexpr uint8_t DefineFunction2 = 0x8E;
inline constexpr uint8_t Try = 0x8F;
inline constexpr uint8_t With = 0x94;
inline constexpr uint8_t DefineFunction = 0x9B;

}  // namespace swf::action
