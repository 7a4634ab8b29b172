// The name a saved selection is offered: beside the file, never taken.
#include "SelectionName.h"
#include "TempFolder.h"

#include <unistd.h>

namespace {

TEST(FreeSelectionName, StemsAndTakenNames) {
  const struct {
    const char* File;
    std::vector<const char*> Taken; // regular files, or "->" dangling links
    const char* Expected;
  } cases[] = {
      {"fw.bin", {}, "fw-selection.bin"},
      {"a.tar.gz", {}, "a.tar-selection.bin"},
      {".hidden", {}, ".hidden-selection.bin"},
      {"noext", {}, "noext-selection.bin"},
      {"fw.bin", {"fw-selection.bin"}, "fw-selection-2.bin"},
      {"fw.bin", {"fw-selection.bin", "->fw-selection-2.bin"}, "fw-selection-3.bin"},
  };
  for (const auto& c : cases) {
    TempFolder scratch;
    for (const std::string taken : c.Taken) {
      if (taken.rfind("->", 0) == 0)
        ASSERT_EQ(symlink("nowhere", (scratch / taken.substr(2)).c_str()), 0);
      else
        WriteWhole(scratch / taken, "x");
    }
    EXPECT_EQ(FreeSelectionName(scratch / c.File), scratch / c.Expected) << c.File;
  }
  EXPECT_EQ(FreeSelectionName("/fw.bin").rfind("/fw-selection", 0), 0u); // a file at the root
}

} // namespace
