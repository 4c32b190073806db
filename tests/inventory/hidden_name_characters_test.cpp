/*
 * Checks that the name fields refuse the same invisible characters in the same words. Each
 * parameter wraps one way of saving a name in a function that returns the refusal text, and the
 * shared test runs its list of sample names through that function. The expected text starts with
 * the field's label, so one list of samples serves each field. The samples of one test share the
 * fixture's store, and an accepted name is saved there before the next is tried.
 */
#include "businesses/businesses.hpp"
#include "inventory/details_validation.hpp"

#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Two names that look the same are the same name: a name field refuses the invisible format
// characters, naming the character and where it stands, and takes the joiners of the scripts
// and emoji that need them.
namespace norva {
namespace {

using test::outcome;

struct NameField {
    const char* name;
    /// The refusal of a save with `text` as the name ("" when it is saved).
    std::function<std::string(Store& store, const std::string& text)> save;
    // The label that opens the refusal, as "Name" does in "Name has an invisible character U+200B
    // at position 4".
    const char* field;
};

void PrintTo(const NameField& c, std::ostream* out) {
    *out << c.name;
}

// Id 0 asks for a new record, so each call is a fresh save with no hosts and no account.
std::string saved_entry(Store& store, const Details& details) {
    return outcome(save_inventory_record(store, 0, kServiceKind, details, {}, KeepCredentials{},
                                         std::nullopt));
}

class HiddenNameCharacter : public test::InventoryFixture,
                            public ::testing::WithParamInterface<NameField> {};

TEST_P(HiddenNameCharacter, IsRefusedWithItsCodePointAndPosition) {
    const NameField& c = GetParam();
    struct Case {
        std::string text;
        std::string refusal;
    };
    // A std::string, because + cannot join a const char* to a literal.
    const std::string field = c.field;
    // Positions count from 1, so a mark after "web" is at 4 and a leading one at 1. Some literals
    // are split after an escape because a following b or e would be read as another hex digit. The
    // bytes refused between "pay" and "pal" are accepted in the next to last sample, so the
    // characters around them decide.
    const std::vector<Case> cases = {
        {"web\xE2\x80\x8B-01", field + " has an invisible character U+200B at position 4"},
        {"we\xEF\xBB\xBF"
         "b",
         field + " has an invisible character U+FEFF at position 3"},
        {"\xEF\xBB\xBFweb", field + " has an invisible character U+FEFF at position 1"},
        {"web\xE2\x80\x8E", field + " has an invisible character U+200E at position 4"},
        {"web\xE2\x80\x8F", field + " has an invisible character U+200F at position 4"},
        {"w\xD8\x9C"
         "eb",
         field + " has an invisible character U+061C at position 2"},
        {"pay\xE2\x80\x8Cpal", field + " has an invisible character U+200C at position 4"},
        // The override keeps the refusal of the characters that change the direction.
        {"web-\xE2\x80\xAE"
         "exe",
         field + " must not contain characters that change the text "
                 "direction"},
        // Where the joiners change what is drawn, the name is taken.
        {"\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85", ""},
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB ops", ""},
    };
    // EXPECT lets the remaining samples run after one gives the wrong text.
    for (const Case& k : cases)
        EXPECT_EQ(c.save(store(), k.text), k.refusal) << k.text;
}

Details named(const std::string& name) {
    Details d;
    d.name = name;
    return d;
}

INSTANTIATE_TEST_SUITE_P(Names, HiddenNameCharacter,
                         ::testing::Values(NameField{"BusinessName",
                                                     [](Store& s, const std::string& value) {
                                                         return outcome(save_business(
                                                             s, 0, value, "", "", std::nullopt));
                                                     },
                                                     "Business name"},
                                           NameField{"ServiceName",
                                                     [](Store& s, const std::string& value) {
                                                         return saved_entry(s, named(value));
                                                     },
                                                     "Name"},
                                           NameField{"ServiceBusiness",
                                                     [](Store& s, const std::string& value) {
                                                         // The record's own name is a plain valid one, so a
                                                         // refusal can come only from the business. Its label
                                                         // is the same as when the business is saved
                                                         // directly.
                                                         Details d = named("api");
                                                         d.business = value;
                                                         return saved_entry(s, d);
                                                     },
                                                     "Business name"}),
                         [](const ::testing::TestParamInfo<NameField>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace norva
