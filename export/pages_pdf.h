// The printed pages as a PDF, under the names the export has always used;
// the drawing itself is the page renderer's (pages/).
#pragma once

#include "export/printed_pages.h"
#include "pages/pages_pdf.h"

namespace exporter {

using pages::PagesPdf;
using pages::Paper;

}  // namespace exporter
