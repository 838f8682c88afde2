// The data path screen.
#include "shell/data_path.h"

#include <string>

#include "host/keys.h"
#include "kit/line_input.h"
#include "shell/config.h"

namespace shell {
namespace {

// Edits a copy of DataPath and, only when Enter brings a different path, stores it and saves the
// configuration.
constexpr kit::KeyHelp kDataPathKeys[] = {
    {"Enter", "Use the path typed; its files are checked at once"},
    {"Esc", "Keep the data path as it was"},
};

}  // namespace

bool SetDataPath() {
  std::string working = DataPath;
  int key = kit::ReadLine({15, 7, "^New Data File Path", 50, kit::Frame::Double, kDataPathKeys},
                          kit::LineKind::Capitals, working);
  if (!working.empty() && working.back() != '\\') working += '\\';
  if (key != host::KeyEnter || working == DataPath) return false;
  DataPath = working.substr(0, kDataPathRoom);
  SaveConfig();
  return true;
}

}  // namespace shell
