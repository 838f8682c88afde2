# The indexed-file layer: data files, index files, page cache, fatal errors.
