// libFuzzer target: the decoder of the reading child's reply over arbitrary bytes. Whatever it
// accepts must encode back to the same bytes (it accepts nothing the encoder would not write).
#include "import/import_reply.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view reply(reinterpret_cast<const char*>(data), size);
    auto result = norva::decode_import_reply(reply);
    if (!result && result.error().detail.starts_with("malformed reply"))
        return 0;
    if (norva::encode_import_reply(result) != reply)
        __builtin_trap();
    return 0;
}
