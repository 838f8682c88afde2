// The fatal error of the file layer as the tools tell it: one line on the
// standard error, after the tool's name (installation::ToolName), naming
// the file and the record, and the status of a failed export or import.
// The program sets it as the layer's display (store::SetFatalErrorDisplay)
// when it starts.
#pragma once

#include <cstdint>
#include <string_view>

namespace exporter {

[[noreturn]] void ShowFatalErrorLine(int errorNumber, std::string_view fileName, int32_t record, bool reportWritten);

}  // namespace exporter
