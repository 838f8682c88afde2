// Little-endian integers inside record bytes, read and written field by
// field at their offsets.
#pragma once

#include <cstdint>

namespace store {

// Each byte is widened to uint32_t before its shift, since a byte of 0x80 or more, promoted to int
// and shifted by 24, would run into the sign bit.
inline int32_t GetInt32(const uint8_t* bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// Shifting an unsigned copy keeps negatives well defined: -2 is stored as FE FF FF FF.
inline void PutInt32(uint8_t* bytes, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  bytes[0] = static_cast<uint8_t>(v);
  bytes[1] = static_cast<uint8_t>(v >> 8);
  bytes[2] = static_cast<uint8_t>(v >> 16);
  bytes[3] = static_cast<uint8_t>(v >> 24);
}

inline uint16_t GetUint16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline void PutUint16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace store
