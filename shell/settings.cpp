// The password and church-data screens are not built yet: each returns to
// the menu at once.
#include "shell/settings.h"

namespace shell {

void ChangeUserPassword() {}
void ChangeSupervisorPassword() {}
void EditChurchData() {}

}  // namespace shell
