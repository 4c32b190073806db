// libFuzzer target: what the workbook reading child runs, over arbitrary bytes written to a
// file; NORVA_FUZZ_FORMAT picks the format (0 xlsx, 1 ods, 2 xlsb, 3 xls).
#include "workbook_file_input.hpp"

#include <cstddef>
#include <cstdint>

namespace {

constexpr norva::WorkbookFormat kFormats[] = {
    norva::WorkbookFormat::Xlsx, norva::WorkbookFormat::Ods, norva::WorkbookFormat::Xlsb,
    norva::WorkbookFormat::Xls};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    norva::fuzz::check_shape(norva::fuzz::read_as_child(
        std::string_view(reinterpret_cast<const char*>(data), size), kFormats[NORVA_FUZZ_FORMAT]));
    return 0;
}
