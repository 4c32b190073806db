// What the record panel's own actions do to the open entry, the panel and the status line.

#include "inventory/inventory_controller.hpp"

#include "inventory_test_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace norva::test {
namespace {

constexpr int kServersPage = 0;
constexpr int kServicesPage = 4;
constexpr int kDomainsPage = 5;

class RecordPanel : public InventoryShell {};

// A blank record is only ever shown in the add form: whatever empties the panel while it views
// an entry closes it, so it never views an entry that does not exist. A reference from another
// page still opens its entry.
TEST_F(RecordPanel, WhatEmptiesTheOpenPanelClosesIt) {
    struct Case {
        const char* name;
        std::function<void(RecordPanel&)> action;
        int page;
    };
    const std::int64_t db = add_server("db-1", "10.0.0.9");
    const std::vector<Case> cases = {
        {"back from the Servers page",
         [](RecordPanel& t) {
             t.window.invoke_navigate(kServersPage);
             t.window.invoke_navigate(kServicesPage);
         },
         kServicesPage},
        {"a server's services", [db](RecordPanel& t) { t.window.invoke_show_server_services(db); },
         kServicesPage},
        {"to the Domains page", [](RecordPanel& t) { t.window.invoke_navigate(kDomainsPage); },
         kDomainsPage},
        {"the hidden list", [](RecordPanel& t) { t.inventory.choose_hidden_inventory(true); },
         kServicesPage},
    };
    const std::int64_t api = add_entry(0, service("api"), {db});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.invoke_navigate(kServicesPage);
        inventory.set_show_hidden_inventory(false);
        window.invoke_open_resource(QStringLiteral("service"), api);
        ASSERT_TRUE(inventory.inventory_panel_open());
        ASSERT_EQ(inventory.record_id(), api);

        c.action(*this);
        EXPECT_EQ(window.current_page(), c.page);
        EXPECT_EQ(inventory.record_id(), 0);
        EXPECT_FALSE(inventory.inventory_panel_open());
        expect_no_error();
    }
}

} // namespace
} // namespace norva::test
