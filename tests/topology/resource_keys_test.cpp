/*
 * Checks that splitting text into keys leaves padding untouched, while parsing accepts only the
 * exact spelling.
 */
#include "topology/resource_keys.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace norva {
namespace {

TEST(ResourceKeysTest, KeyListSplitsLinesAndDropsCarriageReturnsAndEmptyLines) {
    // Spaces are kept, so the padded key stays a separate entry while the repeated service:2
    // collapses in the set.
    EXPECT_EQ(key_list_from_text("domain:7\r\n\nservice:2\nservice:2\n domain:7 \n"),
              (std::set<std::string>{"domain:7", "service:2", " domain:7 "}));
    EXPECT_TRUE(key_list_from_text("").empty());
    // The second line is empty only once its carriage return is dropped.
    EXPECT_TRUE(key_list_from_text("\n\r\n").empty());
}

TEST(ResourceKeysTest, OnlyCanonicalKeysNameAResource) {
    EXPECT_EQ(format_resource_key("domain", 7), "domain:7");
    EXPECT_EQ(parse_resource_key("server:12"), (ResourceRef{ResourceType::Server, 12}));
    for (const char* key : {"domain:07", " domain:7", "domain:7 ", "domain:", "Domain:7", "link:3",
                            "domain7", "domain:+7", "service:1:2"})
        EXPECT_FALSE(parse_resource_key(key)) << key;
}

} // namespace
} // namespace norva
