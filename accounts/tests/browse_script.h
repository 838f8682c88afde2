// Scripts of keys for the browse, and what its snapshots show.  Every step
// is followed by a snapshot, so a test sees the screen after each step; the
// snapshot also keeps the next key from being typed while a beep sounds
// (the browse discards keys typed meanwhile).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace accounts::testing {

// Keys, then a snapshot.
void Step(std::initializer_list<int> keys);
// F8, the envelope number, Enter, then a snapshot.
void FindByNumber(std::string_view number);
// F8, Enter, the last name, Enter, then a snapshot.
void FindByName(std::string_view name);
// A key that closes an error box, then a snapshot.
void CloseBox();
// F9, the Sunday typed over the one shown, Enter, then a snapshot.
void TypeSunday(std::string_view sunday);

// The envelope number shown in each snapshot, in order.
std::vector<std::string> ShownEnvelopes();

// The text of the error box of a message in a snapshot, or "" when none.
std::string BoxMessage(int snapshot, std::string_view message);

}  // namespace accounts::testing
