// The settings tasks of the maintenance menu: the two passwords
// (password_screens.cpp) and the church's name, address and phone
// (church_data_screen.cpp).  Each changes the in-memory configuration and
// writes it with SaveConfig when something changed; none touches the
// account files, and each removes every window it pushed.
#pragma once

namespace program {

// Each asks for the new password twice, hidden; Esc, an empty entry, the
// current password or a repeat that differs change nothing.  The new
// password is in force from the next log-on.
void ChangeUserPassword();
void ChangeSupervisorPassword();

// The church-data form; F10 saves.  Esc does not save, but what was stored
// by leaving a field stays in memory.
void EditChurchData();

}  // namespace program
