#include "host/dos_path.h"
