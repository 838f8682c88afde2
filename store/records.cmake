# The account record, its keys and Real6 amounts.
