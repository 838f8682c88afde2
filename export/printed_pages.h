// The printed output cut into pages, under the names the export has always
// used; the splitter itself is the page renderer's (pages/).
#pragma once

#include "pages/printed_pages.h"

namespace exporter {

using pages::PrintedPage;
using pages::SplitPrintedOutput;

}  // namespace exporter
