#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The pieces of a binary workbook's record streams, for the tests that write such workbooks.
namespace norva::test {

inline void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
/// A record's type or size: little-endian base 128.
inline void put_varint(std::string& out, std::uint32_t v) {
    do {
        const auto byte = static_cast<unsigned char>(v & 0x7F);
        v >>= 7;
        out += static_cast<char>(v ? byte | 0x80 : byte);
    } while (v);
}
inline void xlsb_record(std::string& out, std::uint32_t type, std::string_view payload) {
    put_varint(out, type);
    put_varint(out, static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
}

} // namespace norva::test
