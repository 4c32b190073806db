#include "platform/secret_bytes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace norva::platform {
namespace {

// Appends past the reserved room move the bytes to a larger block: every byte comes along,
// in order, however often that happens.
TEST(SecretBytes, AppendsKeepEveryByteAcrossEachMoveToALargerBlock) {
    for (const std::size_t reserved : {0u, 3u, 64u}) {
        SCOPED_TRACE(reserved);
        SecretBytes bytes(std::string_view("ab"));
        bytes.reserve(reserved);
        std::string expected = "ab";
        for (int i = 0; i < 300; ++i) {
            const auto byte = static_cast<std::uint8_t>('a' + i % 26);
            bytes.push_back(byte);
            expected.push_back(static_cast<char>(byte));
        }
        EXPECT_EQ(bytes.view(), expected);
    }
}

TEST(SecretBytes, ReservingKeepsTheBytesAndTheirCount) {
    SecretBytes bytes(std::string_view("secret"));
    bytes.reserve(1000);
    EXPECT_EQ(bytes.view(), "secret");
    bytes.reserve(2);
    EXPECT_EQ(bytes.size(), 6u);
}

} // namespace
} // namespace norva::platform
