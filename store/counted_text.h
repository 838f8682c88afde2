// CountedText, the form of every text field of the files: one length byte,
// then a room of N character bytes.  The field takes N + 1 bytes.
//
// Writing cuts a text longer than the room and writes the bytes beyond the
// length as zero, so that equal records give equal bytes.  Reading takes a
// length byte larger than the room as the room, and ignores the bytes
// beyond the length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace store {

// The field is the length byte and the room: field.size() is N + 1.
void WriteCountedText(std::span<uint8_t> field, std::string_view text);
std::string ReadCountedText(std::span<const uint8_t> field);
// The text as ReadCountedText reads it, in the field's own bytes: for a
// reader of many records that copies the texts elsewhere at once.
std::string_view CountedTextView(std::span<const uint8_t> field);

// The CountedText fields of a record, as a table: each a text of the
// record in memory, its offset in the record's bytes and its room.  The
// coders of the account record and of the configuration are built on it.
template <typename Record>
struct TextField {
  std::string Record::*Text;
  size_t Offset;
  size_t Room;
};

template <typename Record>
void WriteTextFields(const Record& record, std::span<const TextField<Record>> fields, std::span<uint8_t> out) {
  for (const TextField<Record>& field : fields)
    WriteCountedText(out.subspan(field.Offset, field.Room + 1), record.*field.Text);
}

template <typename Record>
void ReadTextFields(Record& record, std::span<const TextField<Record>> fields, std::span<const uint8_t> bytes) {
  for (const TextField<Record>& field : fields)
    record.*field.Text = ReadCountedText(bytes.subspan(field.Offset, field.Room + 1));
}

}  // namespace store
