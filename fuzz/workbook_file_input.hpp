#pragma once

// What the workbook fuzz targets share: the bytes written where the reading child would find
// its file, and read as the child reads them.
#include "workbook/workbook_file.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace norva::fuzz {

inline ImportResult<ImportTable> read_as_child(std::string_view bytes, WorkbookFormat format) {
    // The child reads from a path; shared memory keeps the writes cheap.
    static const std::string path = "/dev/shm/norva-fuzz-" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return read_workbook_file(path, format);
}

/// A table the readers hand over is always as wide as its headers.
inline void check_shape(const ImportResult<ImportTable>& table) {
    if (table && table->rows.width() != table->headers.size())
        __builtin_trap();
}

} // namespace norva::fuzz
