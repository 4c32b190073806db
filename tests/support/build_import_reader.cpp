// The core tests run from a folder of their own, where no reading child lies beside them: they
// read workbooks with the child this build made, handed in before the first test starts.
#include "import/workbook_child.hpp"

#include <gtest/gtest.h>

namespace {

class BuildImportReader : public ::testing::Environment {
  public:
    void SetUp() override { norva::use_import_reader_program(NORVA_BUILD_IMPORT_READER); }
};

[[maybe_unused]] ::testing::Environment* const kBuildImportReader =
    ::testing::AddGlobalTestEnvironment(new BuildImportReader);

} // namespace
