// The account files read back as bytes, independently of the program's own
// code: tests check what lands on the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace accounts::testing {

std::vector<uint8_t> ReadBytes(const std::string& path);
// A little-endian signed 32-bit integer.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset);
// The CountedText at an offset, read from its length byte.
std::string CountedTextAt(const std::vector<uint8_t>& bytes, size_t offset);
std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& bytes, size_t offset, size_t count);

}  // namespace accounts::testing
