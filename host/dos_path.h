// DOS file names on the host.  (Filled in with the DOS name mapping.)
#pragma once
