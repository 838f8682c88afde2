// CountedText, the form of every text field of the files: one length byte,
// then a room of N character bytes.  The field takes N + 1 bytes.
//
// Writing cuts a text longer than the room and writes the bytes beyond the
// length as zero, so that equal records give equal bytes.  Reading takes a
// length byte larger than the room as the room, and ignores the bytes
// beyond the length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace store {

// The field is the length byte and the room: field.size() is N + 1.
void WriteCountedText(std::span<uint8_t> field, std::string_view text);
std::string ReadCountedText(std::span<const uint8_t> field);

}  // namespace store
