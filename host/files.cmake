# Tests of the DOS name mapping and the password rooms.
