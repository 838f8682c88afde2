// What the benchmarks share.
#include "bench/bench_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace bench {

std::string MakeWorkDirectory(int argc, char** argv, const std::string& benchmark) {
  std::string base = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/" + benchmark + "-XXXXXX";
  // mkdtemp fills in the six X's within pattern itself, so on success pattern already holds the
  // path of the created directory, such as /tmp/export-bench-a1B2c3.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror(pattern.c_str());
    return "";
  }
  return pattern;
}

}  // namespace bench
