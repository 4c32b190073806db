// libFuzzer target: what the workbook reading child runs, over arbitrary bytes written to a
// file; NORVA_FUZZ_FORMAT picks the format (0 xlsx, 1 ods, 2 xlsb, 3 xls).
#include "workbook/workbook_file.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr norva::WorkbookFormat kFormats[] = {
    norva::WorkbookFormat::Xlsx, norva::WorkbookFormat::Ods, norva::WorkbookFormat::Xlsb,
    norva::WorkbookFormat::Xls};

norva::ImportResult<norva::ImportTable> read(std::string_view bytes) {
    // The child reads from a path, as FreeXL needs; shared memory keeps the writes cheap.
    static const std::string path = "/dev/shm/norva-fuzz-" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return norva::read_workbook_file(path, kFormats[NORVA_FUZZ_FORMAT]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto table = read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (table && table->rows.width() != table->headers.size())
        __builtin_trap();
    return 0;
}
