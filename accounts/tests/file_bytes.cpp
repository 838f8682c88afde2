/*
 * Reads a whole file into memory and picks numbers, texts and byte ranges out of it by offset.
 */
#include "accounts/tests/file_bytes.h"

#include <fstream>
#include <iterator>

namespace accounts::testing {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  // The highest byte is taken first, so 01 02 00 00 gives 0x0201 = 513; at() throws when the bytes
  // end too early.
  for (size_t i = 4; i-- > 0;) value = value << 8 | bytes.at(offset + i);
  return static_cast<int32_t>(value);
}

std::string CountedTextAt(const std::vector<uint8_t>& bytes, size_t offset) {
  size_t length = bytes.at(offset);
  return std::string(bytes.begin() + static_cast<long>(offset) + 1,
                     bytes.begin() + static_cast<long>(offset + 1 + length));
}

std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& bytes, size_t offset, size_t count) {
  return {bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + count)};
}

}  // namespace accounts::testing
