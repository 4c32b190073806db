/*
 * Runs save and validation functions with one chosen text in one field, and compares the text that
 * comes back with an exact refusal, or with an empty string when the save must succeed. A
 * RecordText ties a lambda, which fills in the rest of a record and saves or validates it, to the
 * label that the refusal must begin with. The test bodies know nothing of the record kinds: they
 * hand the fixture's store and a text to the lambda. Several RecordText constants serve both
 * suites, so changing one changes both the direction test and the invisible character test.
 */
#include "asset_context/asset_context.hpp"
#include "businesses/businesses.hpp"
#include "db/options.hpp"
#include "inventory/details_validation.hpp"
#include "servers/endpoints.hpp"
#include "servers/servers.hpp"
#include "sites/sites.hpp"
#include "work/work_checklist.hpp"
#include "work/work_items.hpp"

#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The one-line texts of every record beside servers and sites: each refuses a character that
// overrides the text direction, which would make it show as another text, and says which
// field it is; a right-to-left name is still taken.
namespace norva {
namespace {

using test::outcome;

// "evil.exe" shown turned around: it reads "exe.live".
const std::string kReversed = "web-\xE2\x80\xAE"
                              "exe.live\xE2\x80\xAC";

struct RecordText {
    // Becomes the last part of the test's name, so it may hold letters and digits but no spaces or
    // dashes, and must be unique within a suite.
    const char* name;
    /// The refusal of a save with `text` in the field ("" when it is saved).
    std::function<std::string(Store& store, const std::string& text)> save;
    // The label as the refusal spells it, which can differ from the member being set: the
    // ContextOwner case fills `owner` but expects "Technical contact".
    const char* field;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const RecordText& c, std::ostream* out) {
    *out << c.name;
}

// Leaves the other members at their defaults, so a case built on this adds just the field it is
// about.
Details named(const std::string& name) {
    Details d;
    d.name = name;
    return d;
}

// The fixture already supplies the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second one.
class OneLineRecordText : public test::InventoryFixture,
                          public ::testing::WithParamInterface<RecordText> {};

// Both saves go through the same lambda and differ in the text alone, so the accepted one shows
// that the remaining values of the record are valid and did not cause the refusal.
TEST_P(OneLineRecordText, RefusesACharacterThatChangesTheDirection) {
    const RecordText& c = GetParam();
    // The whole sentence is compared, so rewording the rule breaks each case. For kBusinessName it
    // is "Business name must not contain characters that change the text direction".
    EXPECT_EQ(c.save(store(), kReversed),
              std::string(c.field) + " must not contain characters that change the text direction");
    // These letters run right to left by themselves, with no control character. A check that
    // refused right-to-left scripts as a whole would fail here.
    EXPECT_EQ(c.save(store(), "\xD7\xA9\xD7\xA8\xD7\xAA"), ""); // Hebrew letters
}

std::string saved_entry(Store& store, const Details& details) {
    return outcome(save_inventory_record(store, 0, kServiceKind, details, {}, KeepCredentials{},
                                         std::nullopt));
}

// Writes the row with plain SQL instead of save_server, so the endpoint cases do not depend on the
// rules for saving servers.
std::int64_t a_server(Store& store) {
    // An ASSERT macro returns without a value and would not compile in a function that returns an
    // id, hence EXPECT.
    EXPECT_TRUE(store.db().run("INSERT INTO server_records (name, purpose, ip_address, ports) "
                               "VALUES ('web', 'web', '10.0.0.1', '22')"));
    // Has to follow the insert directly, since another insert on this connection would change the
    // result.
    return store.db().last_insert_rowid();
}

// Validates without a store, which is why the lambdas calling it leave their Store parameter
// unnamed.
std::string checked_context(const ResponsibilityRecord& record) {
    return outcome(validate_asset_context(record));
}

// The name fields, each refusing the characters that change the direction and the invisible
// ones.
const RecordText kBusinessName{"BusinessName",
                               [](Store& s, const std::string& value) {
                                   return outcome(save_business(s, 0, value, "", "", std::nullopt));
                               },
                               "Business name"};
const RecordText kServiceName{
    "ServiceName", [](Store& s, const std::string& value) { return saved_entry(s, named(value)); },
    "Name"};
// Expects the same label as kBusinessName although the text goes into a service; the differing
// `name` keeps the two apart in test names.
const RecordText kServiceBusiness{"ServiceBusiness",
                                  [](Store& s, const std::string& value) {
                                      // The service gets a valid name, so a refusal can come from
                                      // the business text alone.
                                      Details d = named("api");
                                      d.business = value;
                                      return saved_entry(s, d);
                                  },
                                  "Business name"};

const RecordText kWorkTitle{"WorkTitle",
                            [](Store& s, const std::string& value) {
                                WorkItemInput input;
                                input.title = value;
                                input.priority = "P2";
                                return outcome(save_work_item(s, std::nullopt, input));
                            },
                            "Title"};
const RecordText kChecklistItem{"ChecklistItem",
                                [](Store& s, const std::string& value) {
                                    WorkItemInput input;
                                    input.title = "Patch";
                                    input.priority = "P2";
                                    // A checklist item needs a work item to belong to, so each
                                    // call first saves one with a plain title.
                                    auto item = save_work_item(s, std::nullopt, input);
                                    EXPECT_TRUE(item);
                                    // If that first save failed, the expectation above has
                                    // recorded it, and 0 is passed on instead of reading a value
                                    // that is not there.
                                    return outcome(add_checklist_item(s, item.value_or(0), value));
                                },
                                "Checklist item"};
const RecordText kCustomColumnName{"CustomColumnName",
                                   [](Store& s, const std::string& value) {
                                       return outcome(
                                           save_custom_column(s, std::nullopt, value, "text", ""));
                                   },
                                   "Column name"};
// This and kSiteName are used by the second suite alone, whose case list also contains one
// direction override.
const RecordText kServerName{"ServerName",
                             [](Store& s, const std::string& value) {
                                 ServerInput input;
                                 input.name = value;
                                 input.tags = {"prod"};
                                 input.ip_address = "10.0.0.1";
                                 input.ports = "22";
                                 input.environment = "Production";
                                 input.status = "Active";
                                 return outcome(save_server(s, std::nullopt, input, std::nullopt));
                             },
                             "Server name"};
const RecordText kSiteName{"SiteName",
                           [](Store& s, const std::string& value) {
                               SiteInput input;
                               input.name = value;
                               input.url = "https://example.org";
                               input.environment = "Production";
                               input.status = "Active";
                               return outcome(save_site(s, std::nullopt, input));
                           },
                           "Site name"};

// The constants come from above because the name suite needs them too; the cases written in place
// are used here alone. A full test name reads
// Records/OneLineRecordText.RefusesACharacterThatChangesTheDirection/BusinessName.
INSTANTIATE_TEST_SUITE_P(
    Records, OneLineRecordText,
    ::testing::Values(
        kBusinessName, kServiceName,
        RecordText{"ServiceAddress",
                   [](Store& s, const std::string& value) {
                       // The Hebrew text must be saved here as well, so this field is expected to
                       // take more than host names when a service is saved.
                       Details d = named("api");
                       d.address = value;
                       return saved_entry(s, d);
                   },
                   "Address"},
        kServiceBusiness,
        RecordText{"EndpointProtocol",
                   [](Store& s, const std::string& value) {
                       // Each call inserts its own server, so one test run makes two, and the
                       // endpoint always has a server id to refer to.
                       return outcome(save_endpoint(s, a_server(s), 0, "443", "TCP", value, ""));
                   },
                   "Protocol"},
        RecordText{"EndpointPurpose",
                   [](Store& s, const std::string& value) {
                       return outcome(save_endpoint(s, a_server(s), 0, "443", "TCP", "", value));
                   },
                   "Purpose"},
        RecordText{"ContextOwner",
                   [](Store&, const std::string& value) {
                       ResponsibilityRecord r;
                       r.owner = value;
                       return checked_context(r);
                   },
                   "Technical contact"},
        RecordText{"CheckedBy",
                   [](Store&, const std::string& value) {
                       ResponsibilityRecord r;
                       r.checked = true;
                       r.checked_by = value;
                       return checked_context(r);
                   },
                   "Checked by"},
        RecordText{"EnvironmentOption",
                   [](Store& s, const std::string& value) {
                       return outcome(save_resource_option(s, std::nullopt, "environment", value,
                                                           "healthy", "green", false));
                   },
                   "Environment"},
        RecordText{"PriorityValue",
                   [](Store& s, const std::string& value) {
                       return outcome(add_priority_option(s, value, "green"));
                   },
                   "Priority"},
        kWorkTitle, kChecklistItem, kCustomColumnName),
    [](const ::testing::TestParamInfo<RecordText>& param) {
        return std::string(param.param.name);
    });

// Two names that look the same are the same name: a name field refuses the invisible format
// characters, naming the character and where it stands, and takes the joiners of the scripts
// and emoji that need them.
class HiddenNameCharacter : public test::InventoryFixture,
                            public ::testing::WithParamInterface<RecordText> {};

// Runs the whole list against one store for each field. A case with an empty refusal must be
// saved.
TEST_P(HiddenNameCharacter, IsRefusedWithItsCodePointAndPosition) {
    const RecordText& c = GetParam();
    struct Case {
        std::string text;
        std::string refusal;
    };
    // Copied into a string because two C strings cannot be joined with +.
    const std::string field = c.field;
    // Positions count from 1: three letters precede the mark in the first text, so it stands at 4,
    // and a leading mark stands at 1. The bytes E2 80 8B carry the bits 2, 00 and 0B, which make
    // U+200B. Some literals are split because a following b or e would be read as part of the hex
    // escape. U+200C is refused between Latin letters but taken between Arabic ones, so the
    // neighbours decide, not the character alone.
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
    // EXPECT lets the remaining texts run after a mismatch, and the streamed text tells which one
    // failed.
    for (const Case& k : cases)
        EXPECT_EQ(c.save(store(), k.text), k.refusal) << k.text;
}

// Covers names and titles; address, protocol, purpose and the option values are left to the first
// suite.
INSTANTIATE_TEST_SUITE_P(Names, HiddenNameCharacter,
                         ::testing::Values(kBusinessName, kServiceName, kServiceBusiness,
                                           kServerName, kSiteName, kWorkTitle, kChecklistItem,
                                           kCustomColumnName),
                         [](const ::testing::TestParamInfo<RecordText>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace norva
