// Runner of the end-to-end Qt Quick tests: one binary, run once per tst_*.qml file of this
// folder. Each run gets the real shell (every controller, as start-up builds them) over a
// store in a fresh temporary folder, so a test drives the real window from QML through the
// controllers to the database and reads the outcome back. Only the platform is replaced:
// hand-driven timers, a clipboard in memory and a browser that records what it is asked to
// open.
//
// The module `NorvaTest` offers one helper, `TestStore`, whose reads go over a connection of
// its own:
//   server_names(hidden)  the names of the stored servers;
//   sites()               the stored active sites, each as "name|url|environment|status|tags";
//   preferences()         the stored preferences by name (theme_index, backup_retention, ...);
//   data_file(name)       the full path of a sample file of tests/data;
//   write_file(name, text) a file written in the test's folder, by its full path;
//   add_server(...)       a server written straight into the store, then the page refreshed;
//   add_site(...)         the same for a site;
//   reopened_work(title)  a work item as a shell started afresh over the same store shows it;
//   add_business(name)    a business written straight into the store;
//   links()               the stored links as "<source key> <relation> <target key>";
//   add_work_due(...)     an open task due some days from today, then the Work page refreshed;
//   in_use(kind)          the active records of one kind in the store the window works on now
//                         (the demo's while it is open), each as "name|detail";
//   hold_write_lock(on)   another program's write lock on the store taken (true) or let go;
//   advance_time(ms)      the hand-driven timers moved on, as time passing would move them.
// The demo opens as the program's does, filled by the program's own seeder.
#include "businesses/businesses.hpp"
#include "db/settings.hpp"
#include "db/store.hpp"
#include "demo/demo_topology.hpp"
#include "due/due_list.hpp"
#include "inventory/inventory.hpp"
#include "relationships/resource_links.hpp"
#include "servers/servers.hpp"
#include "sites/sites.hpp"
#include "support/fake_platform.hpp"
#include "support/quick_test_platform.hpp"
#include "support/temp_dir.hpp"
#include "ui/app/shell.hpp"
#include "ui/common/workspace.hpp"
#include "ui/controls/drawn_control_accessibility.hpp"
#include "ui/grid/table_accessibility.hpp"
#include "ui/window/app_window_state.hpp"
#include "work/work_items.hpp"

#include <QFile>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>
#include <QtQuickTest>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using namespace norva;

/// The program's shell as start-up builds it, over a store of its own.
struct LiveShell {
    test::TempDir folder;
    test::FakePlatform platform;
    ui::AppWindowState window{nullptr};
    ui::Workspace workspace{open_store_in(folder.path()).value()};
    ui::Shell shell{window, workspace, platform.services(), seed_demo_topology};
};

/// A record of `in_use`: its name, then what else a test compares it by.
QString named(const std::string& name, const std::string& detail) {
    return QString::fromStdString(name) + '|' + QString::fromStdString(detail);
}

/// The names of `kind` ("servers" with their tags joined by ",", "sites", "businesses",
/// "services", "work" with its kind's number) active in `store`; {"<error text>"} when it
/// cannot be read.
Result<QStringList> records_in_use(Store& store, const QString& kind) {
    QStringList out;
    if (kind == "servers") {
        NORVA_TRY(auto servers, list_servers(store, false));
        for (const ServerRecord& server : servers) {
            std::string tags;
            for (const std::string& tag : server.tags)
                tags += (tags.empty() ? "" : ",") + tag;
            out.append(named(server.name, tags));
        }
    } else if (kind == "sites") {
        NORVA_TRY(auto sites, list_sites(store, false));
        for (const SiteRecord& site : sites)
            out.append(named(site.name, ""));
    } else if (kind == "businesses") {
        NORVA_TRY(auto businesses, list_businesses(store));
        for (const BusinessRecord& business : businesses)
            out.append(named(business.name, std::to_string(business.id)));
    } else if (kind == "services") {
        NORVA_TRY(auto entries, list_inventory(store));
        for (const InventoryEntry& entry : entries)
            if (entry.kind == 0 && !entry.hidden)
                out.append(named(entry.details.name, ""));
    } else if (kind == "work") {
        NORVA_TRY(auto items, list_work_items(store));
        for (const WorkItem& item : items)
            out.append(named(item.title, std::to_string(static_cast<int>(item.kind))));
    }
    return out;
}

class StoreProbe : public QObject {
    Q_OBJECT
  public:
    StoreProbe(LiveShell& live, QObject* parent) : QObject(parent), m_live(live) {}

    /// The names of the active (or hidden) servers in the store's order, read through a
    /// connection of its own; {"<error text>"} when the store cannot be read.
    Q_INVOKABLE QStringList server_names(bool hidden) const {
        Result<Store> store = open_store_in(m_live.folder.path());
        if (!store)
            return {QString::fromStdString(error_structured(store.error()))};
        Result<std::vector<ServerRecord>> servers = list_servers(*store, hidden);
        if (!servers)
            return {QString::fromStdString(error_structured(servers.error()))};
        QStringList names;
        for (const ServerRecord& server : *servers)
            names.append(QString::fromStdString(server.name));
        return names;
    }

    /// The active sites in the store's order, each as "name|url|environment|status|tags" (tags
    /// joined by ","); {"<error text>"} when the store cannot be read.
    Q_INVOKABLE QStringList sites() const {
        Result<Store> store = open_store_in(m_live.folder.path());
        if (!store)
            return {QString::fromStdString(error_structured(store.error()))};
        Result<std::vector<SiteRecord>> sites = list_sites(*store, false);
        if (!sites)
            return {QString::fromStdString(error_structured(sites.error()))};
        QStringList out;
        for (const SiteRecord& site : *sites) {
            QStringList tags;
            for (const std::string& tag : site.tags)
                tags.append(QString::fromStdString(tag));
            out.append(QStringList{QString::fromStdString(site.name),
                                   QString::fromStdString(site.url),
                                   QString::fromStdString(site.environment),
                                   QString::fromStdString(site.status), tags.join(',')}
                           .join('|'));
        }
        return out;
    }

    /// The stored preferences, read as the next start reads them.
    Q_INVOKABLE QVariantMap preferences() const {
        Result<Store> store = open_store_in(m_live.folder.path());
        if (!store)
            return {{"error", QString::fromStdString(error_structured(store.error()))}};
        const Preferences stored = load_settings(*store);
        return {{"theme_index", static_cast<int>(stored.theme_index)},
                {"font_size_step", static_cast<int>(stored.font_size_step)},
                {"table_density", static_cast<int>(stored.table_density)},
                {"show_cell_tooltips", stored.show_cell_tooltips},
                {"import_duplicate_policy", static_cast<int>(stored.import_duplicate_policy)},
                {"backup_retention", static_cast<int>(stored.backup_retention)}};
    }

    /// The full path of `name` in the tests' sample files.
    Q_INVOKABLE QString data_file(const QString& name) const {
        return QStringLiteral(NORVA_TEST_DATA_DIR "/") + name;
    }

    /// Write `text` (as UTF-8) to the file `name` in the test's folder, beside its store, and
    /// give its full path; "" when it cannot be written.
    Q_INVOKABLE QString write_file(const QString& name, const QString& text) const {
        QFile file(QString::fromStdString((m_live.folder.path() / name.toStdString()).string()));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            return {};
        return file.fileName();
    }

    /// Store a site (Production, Active, no tags) and refresh the Sites page. False when the
    /// store refuses.
    Q_INVOKABLE bool add_site(const QString& name, const QString& url) {
        SiteInput input;
        input.name = name.toStdString();
        input.url = url.toStdString();
        input.environment = "Production";
        input.status = "Active";
        Result<std::int64_t> saved = save_site(m_live.workspace.store(), std::nullopt, input);
        return saved.has_value() && m_live.shell.sites().refresh().has_value();
    }

    /// Store a server with the given name, address and tags (port 22, Production, Active),
    /// then refresh the Servers page as the shell does after its own changes. False when the
    /// store refuses.
    Q_INVOKABLE bool add_server(const QString& name, const QString& ip_address,
                                const QStringList& tags) {
        std::vector<std::string> tag_list;
        for (const QString& tag : tags)
            tag_list.push_back(tag.toStdString());
        ServerInput input{
            name.toStdString(), tag_list, ip_address.toStdString(), "22", "Production",
            "Active",           ""};
        Result<std::int64_t> saved =
            save_server(m_live.workspace.store(), std::nullopt, input, std::nullopt);
        return saved.has_value() && m_live.shell.servers().refresh().has_value();
    }

    /// The work item titled `title` as a program started afresh over the same store sees it:
    /// a shell of its own opens the item and gives its scope counts and its checklist ("[x] "
    /// before a ticked step); {"found": false} when that shell does not list it.
    Q_INVOKABLE QVariantMap reopened_work(const QString& title) const {
        Result<Store> store = open_store_in(m_live.folder.path());
        if (!store)
            return {
                {QStringLiteral("error"), QString::fromStdString(error_structured(store.error()))}};
        ui::Workspace workspace{std::move(*store)};
        ui::AppWindowState window{nullptr};
        ui::Shell fresh{window, workspace, m_live.platform.services()};
        ui::WorkController& work = fresh.work();
        // The cards are listed in the card view.
        work.set_work_table_view(false);
        (void)fresh.load();
        for (const ui::WorkCardRow& card : work.work_cards_list())
            if (card.title == title)
                work.open_work_item(card.id);
        if (work.work_id() == 0)
            return {{QStringLiteral("found"), false}};
        QStringList steps;
        for (const ui::ChecklistRow& step : work.checklist_items_list())
            steps.append((step.completed ? QStringLiteral("[x] ") : QString()) + step.title);
        return {{QStringLiteral("found"), true},
                {QStringLiteral("projects"), work.work_project_count()},
                {QStringLiteral("resources"), work.work_asset_count()},
                {QStringLiteral("steps"), steps}};
    }

    /// Store an open task titled `title` due `days` from today on the local calendar (before
    /// it when negative), then refresh the Work page as the shell does after its own changes.
    /// False when the store refuses.
    Q_INVOKABLE bool add_work_due(const QString& title, int days) {
        const std::optional<std::chrono::sys_days> today = read_due_date(local_today());
        if (!today)
            return false;
        WorkItemInput input;
        input.title = title.toStdString();
        input.priority = "P2";
        input.kind = WorkKind::Task;
        input.status = WorkStatus::Planned;
        input.due_at = format_due_date(*today + std::chrono::days(days));
        Result<std::int64_t> saved = save_work_item(m_live.workspace.store(), std::nullopt, input);
        return saved.has_value() && m_live.shell.work().refresh().has_value();
    }

    /// Store an active business; false when the store refuses.
    Q_INVOKABLE bool add_business(const QString& name) {
        return save_business(m_live.workspace.store(), 0, name.toStdString(), "", "", std::nullopt)
            .has_value();
    }

    /// Store an active domain named `name`, as the record editor stores a new one; false when
    /// the store refuses.
    Q_INVOKABLE bool add_domain(const QString& name) {
        Details details;
        details.name = name.toStdString();
        return save_inventory_record(m_live.workspace.store(), 0, 1, std::move(details), {},
                                     KeepCredentials{}, std::nullopt)
            .has_value();
    }

    /// The stored links, read through a connection of its own; {"<error text>"} on failure.
    Q_INVOKABLE QStringList links() const {
        Result<Store> store = open_store_in(m_live.folder.path());
        if (!store)
            return {QString::fromStdString(error_structured(store.error()))};
        Result<std::vector<ResourceLink>> links = list_resource_links(*store);
        if (!links)
            return {QString::fromStdString(error_structured(links.error()))};
        QStringList out;
        for (const ResourceLink& link : *links)
            out.append(QString::fromStdString(
                link.source_type + ":" + std::to_string(link.source_id) + " " + link.relation_type +
                " " + link.target_type + ":" + std::to_string(link.target_id)));
        return out;
    }

    /// Move the window's timers on by `ms`, firing what falls due on the way.
    Q_INVOKABLE void advance_time(int ms) {
        m_live.platform.timers.advance(std::chrono::milliseconds(ms));
    }

    /// The active records of `kind` in the store the window works on now (see
    /// records_in_use); {"<error text>"} when it cannot be read.
    Q_INVOKABLE QStringList in_use(const QString& kind) const {
        Result<QStringList> records = records_in_use(m_live.workspace.store(), kind);
        return records ? *records
                       : QStringList{QString::fromStdString(error_structured(records.error()))};
    }

    /// Take (`on`) or let go of a write lock on the store's file through a connection of its
    /// own, as another program holding a transaction open would. False when it cannot.
    Q_INVOKABLE bool hold_write_lock(bool on) {
        if (!on) {
            m_other.reset();
            return true;
        }
        Result<sql::Db> other =
            sql::Db::open((m_live.folder / "norva.db").string(), sql::kOpenReadWrite);
        if (!other || !other->exec("BEGIN IMMEDIATE"))
            return false;
        m_other.emplace(std::move(*other));
        return true;
    }

  private:
    LiveShell& m_live;
    std::optional<sql::Db> m_other;
};

class Setup : public QObject {
    Q_OBJECT
  public:
    Setup() { test::prepare_quick_test_platform(); }
    ~Setup() override { ui::AppWindowState::provide_instance(nullptr); }

  public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // As the program does: its drawn controls tell assistive technology what they are.
        ui::install_drawn_control_accessibility();
        ui::install_table_accessibility();
        // One file per run, so one engine: it is handed the live shell's window state as `App`.
        m_live = std::make_unique<LiveShell>();
        ui::AppWindowState::provide_instance(&m_live->window);
        m_live->window.set_window_ready(true);
        if (Status loaded = m_live->shell.load(); !loaded)
            qFatal("the shell did not load: %s", error_structured(loaded.error()).c_str());

        auto* probe = new StoreProbe(*m_live, engine);
        QJSEngine::setObjectOwnership(probe, QJSEngine::CppOwnership);
        qmlRegisterSingletonInstance("NorvaTest", 1, 0, "TestStore", probe);
    }

  private:
    // Outlives the engine, which refers to its window state until it is gone.
    std::unique_ptr<LiveShell> m_live;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(norva_end_to_end, Setup)

#include "live_shell_main.moc"
