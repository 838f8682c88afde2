// The indexed-file layer ("Turbo Access") as the program uses it: data
// files with a free list and B-tree index files, AccessOK and the fatal
// error.  StartAccessLayer reserves its working set at program start.
#pragma once

#include "store/access_error.h"
#include "store/data_file.h"
#include "store/index_change.h"
#include "store/index_file.h"
#include "store/index_search.h"
#include "store/page_cache.h"
#include "store/working_set.h"
