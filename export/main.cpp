// tithora-export: the records of an installation in a spreadsheet, the
// printed pages as a PDF, the year as a chart.
#include "export/command_line.h"

int main(int argc, char** argv) { return exporter::RunCommandLine(argc, argv); }
