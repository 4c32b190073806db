#include "asset_context/asset_context.hpp"
#include "businesses/businesses.hpp"
#include "db/options.hpp"
#include "inventory/details_validation.hpp"
#include "servers/endpoints.hpp"
#include "servers/servers.hpp"
#include "work/work_checklist.hpp"
#include "work/work_items.hpp"

#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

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
    const char* name;
    /// The refusal of a save with `text` in the field ("" when it is saved).
    std::function<std::string(Store& store, const std::string& text)> save;
    const char* field;
};

void PrintTo(const RecordText& c, std::ostream* out) {
    *out << c.name;
}

Details named(const std::string& name) {
    Details d;
    d.name = name;
    return d;
}

class OneLineRecordText : public test::InventoryFixture,
                          public ::testing::WithParamInterface<RecordText> {};

TEST_P(OneLineRecordText, RefusesACharacterThatChangesTheDirection) {
    const RecordText& c = GetParam();
    EXPECT_EQ(c.save(store(), kReversed),
              std::string(c.field) + " must not contain characters that change the text direction");
    EXPECT_EQ(c.save(store(), "\xD7\xA9\xD7\xA8\xD7\xAA"), ""); // Hebrew letters
}

std::string saved_entry(Store& store, const Details& details) {
    return outcome(save_inventory_record(store, 0, kServiceKind, details, {}, KeepCredentials{},
                                         std::nullopt));
}

std::int64_t a_server(Store& store) {
    EXPECT_TRUE(store.db().run("INSERT INTO server_records (name, purpose, ip_address, ports) "
                               "VALUES ('web', 'web', '10.0.0.1', '22')"));
    return store.db().last_insert_rowid();
}

std::string checked_context(const ResponsibilityRecord& record) {
    return outcome(validate_asset_context(record));
}

INSTANTIATE_TEST_SUITE_P(
    Records, OneLineRecordText,
    ::testing::Values(
        RecordText{"BusinessName",
                   [](Store& s, const std::string& value) {
                       return outcome(save_business(s, 0, value, "", "", std::nullopt));
                   },
                   "Business name"},
        RecordText{"ServiceName",
                   [](Store& s, const std::string& value) { return saved_entry(s, named(value)); },
                   "Name"},
        RecordText{"ServiceAddress",
                   [](Store& s, const std::string& value) {
                       Details d = named("api");
                       d.address = value;
                       return saved_entry(s, d);
                   },
                   "Address"},
        RecordText{"ServiceBusiness",
                   [](Store& s, const std::string& value) {
                       Details d = named("api");
                       d.business = value;
                       return saved_entry(s, d);
                   },
                   "Business name"},
        RecordText{"EndpointProtocol",
                   [](Store& s, const std::string& value) {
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
        RecordText{"WorkTitle",
                   [](Store& s, const std::string& value) {
                       WorkItemInput input;
                       input.title = value;
                       input.priority = "P2";
                       return outcome(save_work_item(s, std::nullopt, input));
                   },
                   "Title"},
        RecordText{"ChecklistItem",
                   [](Store& s, const std::string& value) {
                       WorkItemInput input;
                       input.title = "Patch";
                       input.priority = "P2";
                       auto item = save_work_item(s, std::nullopt, input);
                       EXPECT_TRUE(item);
                       return outcome(add_checklist_item(s, item.value_or(0), value));
                   },
                   "Checklist item"},
        RecordText{"CustomColumnName",
                   [](Store& s, const std::string& value) {
                       return outcome(save_custom_column(s, std::nullopt, value, "text", ""));
                   },
                   "Column name"}),
    [](const ::testing::TestParamInfo<RecordText>& param) {
        return std::string(param.param.name);
    });

} // namespace
} // namespace norva
