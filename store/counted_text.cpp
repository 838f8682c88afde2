// CountedText fields.
#include "store/counted_text.h"

#include <algorithm>

namespace store {

// The field needs at least its length byte, and a room of at most 255 for the length to fit.
// "ABCDEF" in a 5-byte field becomes 4, then "ABCD".
void WriteCountedText(std::span<uint8_t> field, std::string_view text) {
  std::span<uint8_t> room = field.subspan(1);
  size_t length = std::min(text.size(), room.size());
  field[0] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, room.begin());
  std::fill(room.begin() + static_cast<std::ptrdiff_t>(length), room.end(), uint8_t{0});
}

std::string ReadCountedText(std::span<const uint8_t> field) { return std::string(CountedTextView(field)); }

std::string_view CountedTextView(std::span<const uint8_t> field) {
  // An empty field is not allowed: its size less 1 would wrap around.
  size_t length = std::min<size_t>(field[0], field.size() - 1);
  return {reinterpret_cast<const char*>(field.data() + 1), length};
}

}  // namespace store
