#pragma once

#include "db/store.hpp"
#include "servers/servers.hpp"
#include "support/fake_platform.hpp"
#include "ui/app/shell.hpp"
#include "ui/common/workspace.hpp"
#include "ui/servers/servers_refresh.hpp"
#include "ui/window/app_window_state.hpp"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norva::test {

/// One server as the tests write it straight into the store.
struct ServerFields {
    std::string name{};
    std::vector<std::string> tags = {"core"};
    std::string ip_address = "10.0.0.1";
    std::string ports = "22";
    std::string environment = "Production";
    std::string status = "Active";
    std::string purpose{};
};

/// Fill the server editor's form as the user would and save it.
inline void save_server_form(ui::ServersController& servers_area, qint64 id, const QString& name,
                             const QString& ip_address, const QString& ports,
                             const QString& environment, const QString& status,
                             const QString& purpose, const QString& tags) {
    servers_area.set_editing_server_id(id);
    servers_area.set_server_name(name);
    servers_area.set_server_ip_address(ip_address);
    servers_area.set_server_ports(ports);
    servers_area.set_server_environment(environment);
    servers_area.set_server_status(status);
    servers_area.set_server_purpose(purpose);
    servers_area.set_server_tags(tags);
    servers_area.save_server();
}

/// The real controllers of a window over an in-memory store, and ways to fill the store and
/// to make its statements fail.
class ServersShell : public testing::Test {
  protected:
    /// Run `body` with the store in use.
    template <typename Body> auto with_store(Body body) { return body(workspace.store()); }

    void run_sql(const std::string& sql) {
        const Status ran = with_store([&](Store& store) { return store.db().exec(sql); });
        ASSERT_TRUE(ran.has_value()) << sql << ": " << error_structured(ran.error());
    }

    std::int64_t add_server(const ServerFields& fields) {
        ServerInput input{fields.name,        fields.tags,   fields.ip_address, fields.ports,
                          fields.environment, fields.status, fields.purpose};
        Result<std::int64_t> id = with_store(
            [&](Store& store) { return save_server(store, std::nullopt, input, std::nullopt); });
        EXPECT_TRUE(id.has_value()) << error_structured(id.error());
        return id.value_or(0);
    }
    std::int64_t add_server(const std::string& name) {
        return add_server(ServerFields{.name = name});
    }

    std::int64_t add_column(const std::string& name, const std::string& type = "text") {
        Result<std::int64_t> id = with_store(
            [&](Store& store) { return save_custom_column(store, std::nullopt, name, type, ""); });
        EXPECT_TRUE(id.has_value()) << error_structured(id.error());
        return id.value_or(0);
    }

    void hide(std::int64_t id) {
        EXPECT_TRUE(with_store([&](Store& store) { return hide_server(store, id); }).has_value());
    }

    std::optional<ServerRecord> stored(std::int64_t id, bool hidden = false) {
        auto servers = with_store([&](Store& store) { return list_servers(store, hidden); });
        for (ServerRecord& server : servers.value())
            if (server.id == id)
                return server;
        return std::nullopt;
    }

    /// Every later change of a server record is refused by the database.
    void refuse_server_updates() {
        run_sql("CREATE TRIGGER refuse_updates BEFORE UPDATE ON server_records "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    /// A stored responsibility record that cannot be read: every page refresh fails from now
    /// on, while saving a server still works.
    void break_responsibility_data() {
        run_sql("INSERT INTO asset_context (resource_type, resource_id, data) "
                "VALUES ('business', 999, '{\"unknown\":1}')");
    }

    void refresh() {
        const Status refreshed = shell.servers().refresh();
        ASSERT_TRUE(refreshed.has_value()) << error_structured(refreshed.error());
    }

    QStringList row_names() const {
        QStringList names;
        for (const ui::ServerRow& row : servers_area.server_rows_list())
            names.append(row.name);
        return names;
    }

    ui::Workspace workspace{open_memory_store().value()};
    ui::AppWindowState window{nullptr};
    FakePlatform platform;
    ui::Shell shell{window, workspace, platform.services()};
    ui::ServersController& servers_area = shell.servers();
    ui::PortsController& ports_area = shell.ports();
};

} // namespace norva::test
