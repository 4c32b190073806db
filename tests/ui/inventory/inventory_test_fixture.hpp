#pragma once

#include "base/json_records.hpp"
#include "db/store.hpp"
#include "inventory/inventory.hpp"
#include "inventory/service_relations.hpp"
#include "record_shown.hpp"
#include "servers/servers.hpp"
#include "support/fake_credential_protector.hpp"
#include "support/fake_platform.hpp"
#include "support/inventory_fixture.hpp"
#include "ui/app/shell.hpp"
#include "ui/common/workspace.hpp"
#include "ui/inventory/inventory_controller.hpp"
#include "ui/window/app_window_state.hpp"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norva::test {

/// The real controllers of a window over an in-memory store, with services, domains and
/// servers written straight into the store and accounts sealed by a fake protector.
class InventoryShell : public testing::Test {
  public:
    void run_sql(const std::string& sql) {
        const Status ran = workspace.store().db().exec(sql);
        ASSERT_TRUE(ran.has_value()) << sql << ": " << error_structured(ran.error());
    }

    std::int64_t add_server(const std::string& name, const std::string& ip) {
        ServerInput input{name, {"core"}, ip, "22", "Production", "Active", ""};
        Result<std::int64_t> id = save_server(workspace.store(), std::nullopt, input, std::nullopt);
        EXPECT_TRUE(id.has_value()) << error_structured(id.error());
        // Saving a server adds a pending service for its port; the tests list only their own.
        run_sql("DELETE FROM operational_inventory WHERE id IN (SELECT inventory_id FROM "
                "operational_hosts WHERE server_id = " +
                std::to_string(id.value_or(0)) + ")");
        return id.value_or(0);
    }

    /// A saved entry; with `account` (user name, secret) its access account is sealed and
    /// stored too.
    std::int64_t add_entry(std::int32_t kind, Details details,
                           const std::vector<std::int64_t>& hosts = {},
                           const std::optional<std::vector<std::string>>& account = std::nullopt) {
        CredentialChange change = KeepCredentials{};
        if (account)
            change = ReplaceCredentials{test::sealed_account(account->at(0), account->at(1))};
        Result<std::int64_t> id = save_inventory_record(
            workspace.store(), 0, kind, std::move(details), hosts, change, std::nullopt);
        EXPECT_TRUE(id.has_value()) << error_structured(id.error());
        return id.value_or(0);
    }

    static Details service(const std::string& name, const std::string& ports = "443",
                           const std::string& protocol = "HTTPS",
                           const std::string& address = "app.example.org") {
        Details d;
        d.name = name;
        d.ports = ports;
        d.protocol = protocol;
        d.address = address;
        return d;
    }
    static Details domain(const std::string& name) {
        Details d;
        d.name = name;
        return d;
    }

    QStringList first_cells() const {
        QStringList names;
        for (const ui::GridRow& row : inventory.inventory_rows_list())
            names.append(row.cells.value(0));
        return names;
    }

    /// The page rebuilt as after a keystroke that leaves the search as it is.
    void refresh_page() { inventory.search_inventory(inventory.inventory_search()); }

    void expect_no_error() const {
        EXPECT_FALSE(window.status_is_error()) << window.status_text().toStdString();
    }

    FakeCredentialScope credentials;
    ui::Workspace workspace{open_memory_store().value()};
    ui::AppWindowState window{nullptr};
    FakePlatform platform;
    ui::Shell shell{window, workspace, platform.services()};
    ui::InventoryController& inventory = shell.inventory();
    ui::ServersController& servers_area = shell.servers();
};

} // namespace norva::test
