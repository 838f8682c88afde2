# The configuration file TITHORA.CFG.
