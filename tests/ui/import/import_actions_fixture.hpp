#pragma once

// The Import area over a store in memory, with its file dialogs faked and its reads gated: what
// every test of the import controller starts from.
#include "db/settings.hpp"
#include "import/read_import_file.hpp"
#include "servers/server_services.hpp"
#include "servers/servers.hpp"
#include "sites/sites.hpp"
#include "support/fake_platform.hpp"
#include "support/inventory_fixture.hpp"
#include "support/temp_dir.hpp"
#include "ui/areas/ports_area_double.hpp"
#include "ui/common/workspace.hpp"
#include "ui/import/import_controller.hpp"
#include "ui/import/import_mapping.hpp"
#include "ui/inventory/inventory_controller.hpp"
#include "ui/servers/servers_controller.hpp"
#include "ui/sites/sites_controller.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/window/navigation.hpp"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace norva::ui::test_import {

const std::string kServersCsv = "Name,IP,Ports,Tags\n"
                                "web-1,10.0.0.1,443,web\n"
                                "web-2,10.0.0.2,\"80, 443\",\n";
const QString kLoadFirst = QStringLiteral("Load a file before importing");

class FakeDialogs final : public ImportFileDialogs {
  public:
    std::optional<QString> choose_table() override { return table; }
    std::optional<QString> choose_csv_target(const QString& suggested_name) override {
        suggested.append(suggested_name);
        return target;
    }
    std::optional<QString> table;
    std::optional<QString> target;
    QStringList suggested;
};

/// A gate that work on any thread waits at until the test opens it; it notes the threads that
/// came and counts the work finished.
class WorkGate {
  public:
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }
    void close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    int finished() {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

  protected:
    /// Notes the calling thread and, when `wait`, waits until the gate is open or `stop` is
    /// stopped (which has no way to wake a waiter: it is looked at every few milliseconds).
    /// False when the wait ended for the stop.
    bool arrive(bool wait, const platform::ProcessStop* stop = nullptr) {
        std::unique_lock lock(m_mutex);
        m_threads.push_back(std::this_thread::get_id());
        if (!wait)
            return true;
        while (!m_open) {
            if (stop && stop->requested())
                return false;
            m_opened.wait_for(lock, std::chrono::milliseconds(5));
        }
        return true;
    }
    void finish() {
        std::lock_guard lock(m_mutex);
        ++m_finished;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    int m_finished = 0;
    std::vector<std::thread::id> m_threads;
};

/// Reads files as the program does, on whatever thread asks; a file whose name starts with
/// "slow" waits until the test opens the gate.
class GatedReader : public WorkGate {
  public:
    ImportResult<ImportTable> read(const std::filesystem::path& path, platform::ProcessStop& stop) {
        ImportResult<ImportTable> table =
            arrive(path.filename().string().starts_with("slow"), &stop)
                ? read_import_file(path, &stop)
                : import_failure(ImportErrorKind::Read, "stopped");
        finish();
        return table;
    }
};

class ImportActions : public testing::Test {
  protected:
    ImportActions() { make_controller(nullptr); }
    /// Over a store on disk in the test's folder, as the program's stores are: its checks run
    /// off the window's thread, by `checks`.
    explicit ImportActions(std::unique_ptr<ImportCheckRunner> checks)
        : workspace(open_store_in(dir / "store").value()) {
        make_controller(std::move(checks));
    }
    void make_controller(std::unique_ptr<ImportCheckRunner> checks) {
        auto fake = std::make_unique<FakeDialogs>();
        dialogs = fake.get();
        auto loader = std::make_unique<ImportFileLoader>(
            [reader = reader](const std::filesystem::path& path, platform::ProcessStop& stop) {
                return reader->read(path, stop);
            },
            nullptr);
        controller = std::make_unique<ImportController>(window, workspace, servers, sites_page,
                                                        std::move(fake), std::move(loader),
                                                        std::move(checks));
    }
    ~ImportActions() override {
        // A read left waiting would hold the thread pool at exit.
        reader->open();
    }

    QString write(const std::string& name, const std::string& bytes) {
        test::write_file(dir / name, bytes);
        return QString::fromStdString((dir / name).string());
    }

    /// Open the dialog for the kind and load `bytes` as a CSV file, waiting for the read.
    void open_and_load(bool for_sites, const std::string& bytes) {
        import().open_import_dialog(for_sites);
        load(write(for_sites ? "sites.csv" : "servers.csv", bytes));
    }

    /// Start reading `path` as the dialog's Load file does.
    void start_load(const QString& path) {
        import().set_import_file_path(path);
        import().load_import_file();
    }

    void load(const QString& path) {
        start_load(path);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !import().import_loading(); }, 10000));
    }

    /// Run the import as the dialog's Import does and wait for its write to end.
    void run_import() {
        import().run_import();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !import().import_running(); }, 10000));
    }

    /// Import only the rows that pass, as the dialog's offer to skip the others does.
    void run_import_skipping() {
        import().run_import_skipping_invalid();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !import().import_running(); }, 10000));
    }

    ImportController& import() { return *controller; }

    std::vector<ServerRecord> stored_servers() {
        return list_servers(workspace.store(), false).value();
    }

    std::vector<int> shown_targets() const {
        std::vector<int> targets;
        for (const ui::ImportColumnRow& row : controller->import_mapping_rows_list())
            targets.push_back(row.target);
        return targets;
    }

    test::TempDir dir;
    Workspace workspace{open_memory_store().value()};
    ui::AppWindowState window{nullptr};
    Navigation navigation{window};
    test::FakePlatform platform;
    ui::PortsAreaDouble ports{nullptr};
    ClipboardController clipboard{window, platform.services(), ports};
    InventoryController inventory{window, workspace, platform.services(), clipboard};
    ServersController servers{window, workspace, navigation, inventory};
    SitesController sites_page{window, workspace};
    std::shared_ptr<GatedReader> reader = std::make_shared<GatedReader>();
    FakeDialogs* dialogs = nullptr;
    std::unique_ptr<ImportController> controller;
};

} // namespace norva::ui::test_import
