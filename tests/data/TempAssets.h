#pragma once

// Shared by the data record tests: a fresh assets folder per test, removed afterwards, and the
// real assets folder of the source tree.

#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace datatest {

namespace fs = std::filesystem;

inline fs::path RealAssets() { return fs::path(SPLOTCHLY_SOURCE_DIR) / "assets"; }

using TempAssets = testsupport::TempAssets;

}  // namespace datatest
