// The settings tasks of the maintenance menu: the two passwords and the
// church's name, address and phone.
#pragma once

namespace shell {

void ChangeUserPassword();
void ChangeSupervisorPassword();
void EditChurchData();

}  // namespace shell
