// libFuzzer target: the comma- and tab-separated reader over arbitrary bytes.
#include "import/delimited_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the delimiter.
    char delimiter = data[0] & 1 ? '\t' : ',';
    auto table = norva::parse_delimited(
        std::string(reinterpret_cast<const char*>(data) + 1, size - 1), delimiter);
    if (table) {
        for (std::size_t r = 0; r < table->rows.size(); ++r)
            for (std::size_t c = 0; c < table->headers.size(); ++c)
                (void)table->rows.cell(r, c);
    }
    return 0;
}
