/*
 * Runs the business functions of the store against the database of the inventory fixture and
 * compares the error text, the list or the stored names with what is expected. Id 0 adds a
 * business, and the id an earlier save returned changes that one. The cases go from checks on the
 * texts alone, over hiding and name conflicts, to a rename that has to reach the entries of the
 * business.
 */
#include "businesses/businesses.hpp"

#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace norva {
namespace {

using test::outcome;

constexpr const char* kName = "Business name must contain 1 to 160 characters";
constexpr const char* kTexts = "Business tags and notes are limited to 2048 characters";
constexpr const char* kControl = "Business name must not contain control characters";

class BusinessesTest : public test::InventoryFixture {
  protected:
    // A failed save is reported as a test failure, and the helper then returns 0, the id that
    // stands for a new business.
    std::int64_t add_business(const std::string& name) {
        auto id = save_business(store(), 0, name, "", "", std::nullopt);
        EXPECT_TRUE(id) << outcome(id);
        return id.value_or(0);
    }
};

TEST_F(BusinessesTest, ChecksTextsBeforeWriting) {
    struct Case {
        std::string name, tags, notes;
        const char* message;
    };
    // The limits count what is left after trimming: 2048 characters between two blanks, 2050 in
    // all, pass, while 2049 without blanks fail.
    const std::vector<Case> cases = {
        {std::string(160, 'n'), "", "", ""},
        {std::string(161, 'n'), "", "", kName},
        {"   ", "", "", kName},
        {"Acme", std::string(2049, 't'), "", kTexts},
        {"Acme", "", std::string(2049, 'n'), kTexts},
        {"Acme", " " + std::string(2048, 't') + " ", "", ""},
        {std::string("Ac\0me", 5), "", "", kControl},
        {"Ac\tme", "", "", kControl},
        {"Ac\nme", "", "", kControl},
        // A line break at either end is trimmed away like a blank.
        {"\nAcme\t", "", "", ""},
        // A non-breaking space and letters beyond ASCII are no control characters.
        {"Acme\xC2\xA0GmbH \xC3\xA9", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(save_business(store(), 0, c.name, c.tags, c.notes, std::nullopt)),
                  c.message)
            << c.name.size();
        // Several cases save the name "Acme" successfully, so a row left behind would turn the
        // next one into a name conflict.
        ASSERT_TRUE(db().exec("DELETE FROM businesses"));
    }
}

TEST_F(BusinessesTest, ListsActiveOnesByName) {
    add_business("beta");
    const std::int64_t alpha = add_business("Alpha");
    const std::int64_t gone = add_business("gamma");
    // The flag works as "active": false takes the business off the list, and true below brings it
    // back.
    ASSERT_TRUE(set_business_hidden(store(), false, gone));
    auto list = list_businesses(store());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].id, alpha);
    EXPECT_EQ((*list)[1].name, "beta");

    EXPECT_EQ(outcome(save_business(store(), gone, "gamma", "", "", std::nullopt)),
              "Business is hidden or no longer exists");
    ASSERT_TRUE(set_business_hidden(store(), true, gone));
    EXPECT_EQ(list_businesses(store())->size(), 3u);
    EXPECT_EQ(outcome(set_business_hidden(store(), true, gone + 10)),
              "Select an existing business");
}

TEST_F(BusinessesTest, TakenNameIsAConflict) {
    add_business("Acme");
    const std::int64_t other = add_business("Other");
    // Names are compared trimmed and without regard to case, so " ACME " collides with "Acme".
    auto added = save_business(store(), 0, " ACME ", "", "", std::nullopt);
    ASSERT_FALSE(added);
    EXPECT_TRUE(added.error().is<errors::Conflict>());
    auto renamed = save_business(store(), other, "acme", "", "", std::nullopt);
    ASSERT_FALSE(renamed);
    EXPECT_TRUE(renamed.error().is<errors::Conflict>());
    EXPECT_EQ(query_business(store(), other)->name, "Other");
}

TEST_F(BusinessesTest, RenameReachesOwnedEntriesOrNothing) {
    Details d = named("shop");
    d.business = "Acme";
    const std::int64_t entry = add(0, d);
    auto business = find_active_business_id(db(), "acme");
    ASSERT_TRUE(business && *business);

    ResponsibilityRecord bad;
    // The state 9 is refused, and the new name sent along with it must not be stored either.
    bad.documentation_state = 9;
    EXPECT_FALSE(save_business(store(), **business, "Acme Ltd", "", "", bad));
    EXPECT_EQ(stored_details(entry).business, "Acme");
    EXPECT_EQ(query_business(store(), **business)->name, "Acme");

    ASSERT_TRUE(save_business(store(), **business, "Acme Ltd", "retail", "", std::nullopt));
    EXPECT_EQ(stored_details(entry).business, "Acme Ltd");
}

} // namespace
} // namespace norva
