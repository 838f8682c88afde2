// A fresh screen kit with the fatal error window, for the store's tests.
#include "store/screens/screens_test_support.h"

#include "kit/window.h"
#include "store/access_error.h"
#include "store/screens/access_error_window.h"

namespace store::testing {

void ShowFatalErrorsInTheirWindow() {
  kit::StartKit();
  SetFatalErrorDisplay(ShowAccessErrorWindow);
}

}  // namespace store::testing
