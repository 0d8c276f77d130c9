#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace swf {

// Little-endian reader over untrusted bytes. Every read checks the bounds and
// returns false instead of reading past the end; a failed read leaves the
// position where it was. Bit reads (most significant bit first, as the SWF
// format packs them) share the position with byte reads; any byte read first
// realigns to the next whole byte.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  size_t size() const { return data_.size(); }
  size_t position() const { return pos_; }
  size_t remaining() const { return data_.size() - pos_; }
  bool atEnd() const { return pos_ >= data_.size(); }

  bool seek(size_t offset) {
    if (offset > data_.size()) return false;
    pos_ = offset;
    bitCount_ = 0;
    return true;
  }

  bool skip(size_t n) {
    alignByte();
    if (n > remaining()) return false;
    pos_ += n;
    return true;
  }

  bool readU8(uint8_t& out) {
    alignByte();
    if (remaining() < 1) return false;
    out = data_[pos_++];
    return true;
  }

  bool readU16(uint16_t& out) {
    alignByte();
    if (remaining() < 2) return false;
    out = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }

  bool readU32(uint32_t& out) {
    alignByte();
    if (remaining() < 4) return false;
    out = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
          (static_cast<uint32_t>(data_[pos_ + 2]) << 16) |
          (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
  }

  bool readS16(int16_t& out) {
    uint16_t u;
    if (!readU16(u)) return false;
    out = static_cast<int16_t>(u);
    return true;
  }

  bool readS32(int32_t& out) {
    uint32_t u;
    if (!readU32(u)) return false;
    out = static_cast<int32_t>(u);
    return true;
  }

  // A view of the next n bytes, consumed.
  bool readBytes(size_t n, std::span<const uint8_t>& out) {
    alignByte();
    if (n > remaining()) return false;
    out = data_.subspan(pos_, n);
    pos_ += n;
    return true;
  }

  // Unsigned bit field of up to 32 bits.
  bool readUBits(unsigned n, uint32_t& out) {
    if (n > 32) return false;
    const size_t bitsLeft = remaining() * 8 + bitCount_;
    if (n > bitsLeft) return false;
    // A byte's worth at a time: the rest of the current byte, whole bytes,
    // then the head of the last one.
    uint64_t value = 0;
    for (unsigned need = n; need > 0;) {
      if (bitCount_ == 0) {
        current_ = data_[pos_++];
        bitCount_ = 8;
      }
      const unsigned take = need < bitCount_ ? need : bitCount_;
      value = (value << take) | ((current_ >> (bitCount_ - take)) & ((1u << take) - 1));
      bitCount_ -= take;
      need -= take;
    }
    out = static_cast<uint32_t>(value);
    return true;
  }

  // Signed (two's complement) bit field of up to 32 bits.
  bool readSBits(unsigned n, int32_t& out) {
    uint32_t u;
    if (!readUBits(n, u)) return false;
    if (n == 0) {
      out = 0;
    } else if (n < 32 && (u & (1u << (n - 1)))) {
      out = static_cast<int32_t>(u | ~((1u << n) - 1));
    } else {
      out = static_cast<int32_t>(u);
    }
    return true;
  }

  // Drops what is left of a partly read byte.
  void alignByte() { bitCount_ = 0; }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  uint8_t current_ = 0;
  unsigned bitCount_ = 0;  // unread bits left in current_
};

}  // namespace swf
