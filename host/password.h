// Password hashes of TITHORA.CFG.  (Filled in with the password rooms.)
#pragma once
