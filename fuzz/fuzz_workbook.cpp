// libFuzzer target: one workbook reader over arbitrary bytes; NORVA_FUZZ_FORMAT picks it
// (0 xlsx, 1 ods, 2 xlsb, 3 xls).
#include "import/workbook_readers.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

norva::ImportResult<norva::ImportTable> read(std::string_view bytes) {
#if NORVA_FUZZ_FORMAT == 0
    return norva::read_xlsx_workbook(bytes);
#elif NORVA_FUZZ_FORMAT == 1
    return norva::read_ods_workbook(bytes);
#elif NORVA_FUZZ_FORMAT == 2
    return norva::read_xlsb_workbook(bytes);
#else
    // FreeXL reads from a path.
    static const std::string path = "/tmp/norva-fuzz-" + std::to_string(getpid()) + ".xls";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return norva::read_xls_workbook(path);
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto table = read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (table && table->rows.width() != table->headers.size())
        __builtin_trap();
    return 0;
}
