#include "host/password.h"
