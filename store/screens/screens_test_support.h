// What the tests of the store share from its screens: a fresh screen kit,
// with the fatal error of the indexed-file layer shown in its window as in
// the program.
#pragma once

namespace store::testing {

void ShowFatalErrorsInTheirWindow();

}  // namespace store::testing
