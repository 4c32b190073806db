// Runner of the Qt Quick tests: one binary, run once per tst_*.qml file.
//
// Its setup gives every test engine a window state object of its own (the `App`
// singleton) whose timers are driven by hand, a stand-in for the shell's
// navigation handler, and the module `NorvaTest` with its helpers:
//   TestAccess  what assistive technology sees of an item;
//   TestTimers  the hand-driven timers of `App`;
//   TestShell   the calls that reached the stand-in handlers;
//   TestServers the Servers page's callbacks, recorded on request, and its rows;
//   TestInventory the Inventory page's callbacks, recorded on request, and its models;
//   TestPorts   the Ports dialog's callbacks, recorded, and its rows;
//   TestRecordEditor the record editor's callbacks and list models;
//   TestSettings the Settings page's and the value views' callbacks, and the views' rows.
//   TestImport  the import dialog's callbacks and its mapping rows.
#include "../support/quick_test_platform.hpp"
#include "record_editor_probe.hpp"
#include "window/app_window_state.hpp"
#include "window/timer_factory.hpp"

#include <QAccessible>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQuickTest>

#include <memory>
#include <vector>

namespace {

using norva::ui::AppWindowState;

class AccessibilityProbe : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    /// The accessible name of the item; empty when it has no node.
    Q_INVOKABLE QString name(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        return node ? node->text(QAccessible::Name) : QString();
    }

    /// The accessible role as its QAccessible::Role number; -1 without a node.
    Q_INVOKABLE int role(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        return node ? static_cast<int>(node->role()) : -1;
    }

    /// "checkable" or "checked" as the texts "true" / "false".
    Q_INVOKABLE QString state(QQuickItem* item, const QString& which) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node)
            return {};
        const QAccessible::State s = node->state();
        const bool value = which == QLatin1String("checkable") ? s.checkable : s.checked;
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }

    /// Runs the press (default) action; false when the node offers none.
    Q_INVOKABLE bool press(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node || !node->actionInterface())
            return false;
        const QString action = QAccessibleActionInterface::pressAction();
        if (!node->actionInterface()->actionNames().contains(action))
            return false;
        node->actionInterface()->doAction(action);
        return true;
    }

    /// The current value through the value interface (sliders); invalid without one.
    Q_INVOKABLE QVariant value(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        return node && node->valueInterface() ? node->valueInterface()->currentValue() : QVariant();
    }

    /// Sets a value as assistive technology does; false when the item has no value interface.
    Q_INVOKABLE bool set_value(QQuickItem* item, const QVariant& value) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node || !node->valueInterface())
            return false;
        node->valueInterface()->setCurrentValue(value);
        return true;
    }

    /// Runs a named action ("increase", "decrease", "toggle"); false when it is not offered.
    Q_INVOKABLE bool act(QQuickItem* item, const QString& which) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node || !node->actionInterface())
            return false;
        QString action;
        if (which == QLatin1String("increase"))
            action = QAccessibleActionInterface::increaseAction();
        else if (which == QLatin1String("decrease"))
            action = QAccessibleActionInterface::decreaseAction();
        else if (which == QLatin1String("toggle"))
            action = QAccessibleActionInterface::toggleAction();
        if (action.isEmpty() || !node->actionInterface()->actionNames().contains(action))
            return false;
        node->actionInterface()->doAction(action);
        return true;
    }

    /// The names of every accessible node of the item's window, depth first.
    Q_INVOKABLE QStringList names_in_window(QQuickItem* item) const {
        QStringList names;
        if (item && item->window())
            collect(QAccessible::queryAccessibleInterface(item->window()), names);
        return names;
    }

  private:
    static QAccessibleInterface* interface_of(QQuickItem* item) {
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

    static void collect(QAccessibleInterface* node, QStringList& names) {
        if (!node)
            return;
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface* child = node->child(i)) {
                names.append(child->text(QAccessible::Name));
                collect(child, names);
            }
        }
    }
};

/// Timers that fire only when a test says so.
class ManualTimerFactory final : public norva::ui::TimerFactory {
  public:
    class ManualTimer final : public norva::ui::Timer {
      public:
        ManualTimer(ManualTimerFactory& factory, bool single_shot, std::function<void()> action)
            : m_factory(factory), m_single_shot(single_shot), m_action(std::move(action)) {}
        ~ManualTimer() override { std::erase(m_factory.m_timers, this); }

        void start(std::chrono::milliseconds interval) override {
            m_interval = interval;
            m_active = true;
            ++m_starts;
        }
        void stop() override { m_active = false; }
        bool is_active() const override { return m_active; }
        std::chrono::milliseconds interval() const override { return m_interval; }

        void fire() {
            if (!m_active)
                return;
            if (m_single_shot)
                m_active = false;
            auto action = m_action; // the action may destroy this timer
            action();
        }
        int starts() const { return m_starts; }

      private:
        ManualTimerFactory& m_factory;
        bool m_single_shot;
        std::function<void()> m_action;
        std::chrono::milliseconds m_interval{0};
        bool m_active = false;
        int m_starts = 0;
    };

    std::unique_ptr<norva::ui::Timer> create_timer(bool single_shot,
                                                   std::function<void()> action) override {
        auto timer = std::make_unique<ManualTimer>(*this, single_shot, std::move(action));
        m_timers.push_back(timer.get());
        return timer;
    }

    void single_shot(std::chrono::milliseconds, std::function<void()>) override {
        // Nothing in the window uses one-off timers; the shell's are not under test here.
    }

    std::vector<ManualTimer*> m_timers;
};

class TimerProbe : public QObject {
    Q_OBJECT
  public:
    TimerProbe(ManualTimerFactory& factory, AppWindowState& state, QObject* parent)
        : QObject(parent), m_factory(factory), m_state(state) {}

    /// Whether the window's credential timer runs, as the window object reports it.
    Q_INVOKABLE bool credential_timer_running() const { return m_state.credential_timer_running(); }

    /// Interval in ms of the one running timer; -1 when none or several run.
    Q_INVOKABLE int running_interval() const {
        const ManualTimerFactory::ManualTimer* running = only_running();
        return running ? static_cast<int>(running->interval().count()) : -1;
    }

    /// How often the running timer was (re)started; -1 when none or several run.
    Q_INVOKABLE int running_starts() const {
        const ManualTimerFactory::ManualTimer* running = only_running();
        return running ? running->starts() : -1;
    }

    /// Lets the time of the running timer pass; false when none or several run.
    Q_INVOKABLE bool fire_running() {
        ManualTimerFactory::ManualTimer* running = only_running();
        if (!running)
            return false;
        running->fire();
        return true;
    }

  private:
    ManualTimerFactory::ManualTimer* only_running() const {
        ManualTimerFactory::ManualTimer* found = nullptr;
        for (ManualTimerFactory::ManualTimer* timer : m_factory.m_timers) {
            if (!timer->is_active())
                continue;
            if (found)
                return nullptr;
            found = timer;
        }
        return found;
    }

    ManualTimerFactory& m_factory;
    AppWindowState& m_state;
};

/// Stand-ins for the shell's handlers that the window's own markup invokes.
class ShellProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList navigations READ navigations NOTIFY changed)
    Q_PROPERTY(int saved_preferences READ saved_preferences NOTIFY changed)
  public:
    ShellProbe(AppWindowState& state, QObject* parent) : QObject(parent) {
        // Like the shell's navigation handler, it moves to the page it is asked for.
        using norva::ui::AppWindowCallbacks;
        connect(&state, &AppWindowCallbacks::navigate_requested, this, [this, &state](int page) {
            m_navigations.append(page);
            state.set_current_page(page);
            emit changed();
        });
        connect(&state, &AppWindowCallbacks::save_preferences_requested, this,
                [this, &state](int, int, int, bool, bool, bool, int, int) {
                    ++m_saved_preferences;
                    if (m_fail_saves) {
                        state.set_status_text(QStringLiteral("Database error: disk full"));
                        state.set_status_is_error(true);
                    } else {
                        state.set_status_text(QStringLiteral("Preferences saved"));
                        state.set_status_is_error(false);
                    }
                    emit changed();
                });
    }

    QVariantList navigations() const { return m_navigations; }
    int saved_preferences() const { return m_saved_preferences; }

    Q_INVOKABLE void clear() {
        m_navigations.clear();
        m_saved_preferences = 0;
        m_fail_saves = false;
        emit changed();
    }

    /// From now on the stand-in save reports a failure (until clear()).
    Q_INVOKABLE void fail_saves() { m_fail_saves = true; }

  signals:
    void changed();

  private:
    QVariantList m_navigations;
    int m_saved_preferences = 0;
    bool m_fail_saves = false;
};

/// Rows of a gadget type from maps of its field names; missing fields keep their defaults.
template <typename Row> QList<Row> gadget_rows(const QVariantList& maps) {
    QList<Row> out;
    out.reserve(maps.size());
    for (const QVariant& value : maps) {
        const QVariantMap map = value.toMap();
        Row row;
        const QMetaObject& type = Row::staticMetaObject;
        for (int i = 0; i < type.propertyCount(); ++i) {
            const QMetaProperty field = type.property(i);
            const auto found = map.constFind(QString::fromLatin1(field.name()));
            if (found != map.constEnd())
                field.writeOnGadget(&row, *found);
        }
        out.append(row);
    }
    return out;
}

/// What the page probes share: the calls they record, each as [name, arguments...].
class CallRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList calls READ calls NOTIFY changed)
  public:
    CallRecorder(AppWindowState& state, QObject* parent) : QObject(parent), m_state(state) {}

    QVariantList calls() const { return m_calls; }

    Q_INVOKABLE void clear() {
        m_calls.clear();
        emit changed();
    }

  signals:
    void changed();

  protected:
    /// True only the first time: the connections are made once.
    bool start_recording() {
        if (m_recording)
            return false;
        m_recording = true;
        return true;
    }
    void add(QVariantList call) {
        m_calls.append(QVariant(call));
        emit changed();
    }

    AppWindowState& m_state;

  private:
    QVariantList m_calls;
    bool m_recording = false;
};

/// Row records from maps of their field names; missing fields keep their defaults.
template <typename Row> QList<Row> rows_from_maps(const QVariantList& rows) {
    QList<Row> out;
    out.reserve(rows.size());
    for (const QVariant& value : rows) {
        const QVariantMap map = value.toMap();
        Row row;
        const QMetaObject& type = Row::staticMetaObject;
        for (int i = 0; i < type.propertyCount(); ++i) {
            const QMetaProperty field = type.property(i);
            const auto found = map.constFind(QString::fromLatin1(field.name()));
            if (found != map.constEnd())
                field.writeOnGadget(&row, *found);
        }
        out.append(row);
    }
    return out;
}

/// The Servers page's side of the shell, for its tests: once `record()` is called, every
/// callback the page and its confirmation invoke is recorded as [name, arguments...] (and
/// does nothing else); `set_server_rows` fills the servers grid, which QML cannot build.
class ServersProbe : public CallRecorder {
    Q_OBJECT
  public:
    using CallRecorder::CallRecorder;

    Q_INVOKABLE void record() {
        if (!start_recording())
            return;
        using W = norva::ui::AppWindowCallbacks;
        AppWindowState* s = &m_state;
        connect(s, &W::open_server_details_requested, this, [this](qint64 id) {
            add({"open_server_details", id});
        });
        connect(s, &W::show_hidden_servers_requested, this, [this](bool show) {
            add({"show_hidden_servers", show});
        });
        connect(s, &W::fit_server_columns_requested, this, [this] { add({"fit_server_columns"}); });
        connect(s, &W::set_fit_columns_on_open_requested, this, [this](bool servers, bool sites) {
            add({"set_fit_columns_on_open", servers, sites});
        });
        connect(s, &W::server_search_changed_requested, this, [this](QString text) {
            add({"server_search_changed", text});
        });
        connect(s, &W::server_tag_filter_changed_requested, this, [this](QString tag) {
            add({"server_tag_filter_changed", tag});
        });
        connect(s, &W::server_sort_changed_requested, this, [this](int key) {
            add({"server_sort_changed", key});
        });
        connect(s, &W::resize_server_column_requested, this, [this](int column, double width) {
            add({"resize_server_column", column, width});
        });
        connect(s, &W::save_server_column_widths_requested, this,
                [this] { add({"save_server_column_widths"}); });
        connect(s, &W::copy_text_requested, this, [this](QString text, QString label) {
            add({"copy_text", text, label});
        });
        connect(s, &W::open_server_cell_editor_requested, this,
                [this](qint64 row, int column, QString text) {
                    add({"open_server_cell_editor", row, column, text});
                });
        connect(s, &W::save_server_cell_requested, this,
                [this](qint64 row, int column, QString text) {
                    add({"save_server_cell", row, column, text});
                });
        connect(s, &W::save_site_cell_requested, this,
                [this](qint64 row, int column, QString text) {
                    add({"save_site_cell", row, column, text});
                });
        connect(s, &W::hide_server_requested, this, [this](qint64 id) {
            add({"hide_server", id});
        });
        connect(s, &W::restore_server_requested, this, [this](qint64 id) {
            add({"restore_server", id});
        });
    }

    /// Rows from maps of ServerRow's field names; missing fields keep their defaults.
    Q_INVOKABLE void set_server_rows(const QVariantList& rows) {
        m_state.set_server_rows(gadget_rows<norva::ui::ServerRow>(rows));
    }

    /// The same for the sites grid, from maps of SiteRow's field names.
    Q_INVOKABLE void set_site_rows(const QVariantList& rows) {
        m_state.set_site_rows(gadget_rows<norva::ui::SiteRow>(rows));
    }

};

/// The Inventory page's side of the shell, for its tests: once `record()` is called, the
/// callbacks the page invokes are recorded as [name, arguments...] (and do nothing else);
/// the setters fill the models QML cannot build.
class InventoryProbe : public CallRecorder {
    Q_OBJECT
  public:
    using CallRecorder::CallRecorder;

    Q_INVOKABLE void record() {
        if (!start_recording())
            return;
        using W = norva::ui::AppWindowCallbacks;
        AppWindowState* s = &m_state;
        connect(s, &W::open_inventory_entry_requested, this,
                [this](qint64 id) { add({"open_inventory_entry", id}); });
        connect(s, &W::inventory_panel_reset_requested, this,
                [this](int kind) { add({"inventory_panel_reset", kind}); });
        connect(s, &W::hide_inventory_entry_requested, this,
                [this](qint64 id, bool hidden) { add({"hide_inventory_entry", id, hidden}); });
        connect(s, &W::show_hosting_servers_requested, this,
                [this](qint64 id) { add({"show_hosting_servers", id}); });
        connect(s, &W::sort_column_requested, this,
                [this](int table, int key) { add({"sort_column", table, key}); });
        connect(s, &W::inventory_refresh_requested, this, [this] { add({"inventory_refresh"}); });
        connect(s, &W::unlock_credentials_requested, this,
                [this] { add({"unlock_credentials"}); });
        connect(s, &W::copy_secret_requested, this,
                [this](bool secret) { add({"copy_secret", secret}); });
        connect(s, &W::copy_text_requested, this,
                [this](QString text, QString label) { add({"copy_text", text, label}); });
        connect(s, &W::open_service_requested, this, [this] { add({"open_service"}); });
        connect(s, &W::save_inventory_entry_requested, this,
                [this] { add({"save_inventory_entry"}); });
        connect(s, &W::open_documentation_link_requested, this,
                [this](QString url) { add({"open_documentation_link", url}); });
    }

    /// Rows from maps with `cells` (a list of texts) and `id`.
    Q_INVOKABLE void set_rows(const QVariantList& rows) {
        m_state.set_inventory_rows(gadget_rows<norva::ui::GridRow>(rows));
    }
    /// Server choices from maps with `label`, `id` and `selected`.
    Q_INVOKABLE void set_host_choices(const QVariantList& rows) {
        m_state.set_inventory_host_choices(gadget_rows<norva::ui::InventoryChoice>(rows));
    }
    /// Relation rows from maps with `title` (the relation) and `detail` (its notes).
    Q_INVOKABLE void set_relations(const QVariantList& rows) {
        m_state.set_inventory_detail_rows_b(gadget_rows<norva::ui::InventoryDetailRow>(rows));
    }

};

/// The Ports dialog's side of the shell, for its tests: records the callbacks the dialog and
/// its rows invoke as [name, arguments...] (and does nothing else), and fills `port_rows`.
class PortsProbe : public CallRecorder {
    Q_OBJECT
  public:
    PortsProbe(AppWindowState& state, QObject* parent) : CallRecorder(state, parent) {
        using W = norva::ui::AppWindowCallbacks;
        AppWindowState* s = &m_state;
        connect(s, &W::save_port_requested, this, [this] { add({"save_port"}); });
        connect(s, &W::remove_port_requested, this, [this](qint64 id) {
            add({"remove_port", id});
        });
        connect(s, &W::copy_text_requested, this, [this](QString text, QString label) {
            add({"copy_text", text, label});
        });
        connect(s, &W::open_url_requested, this, [this](QString protocol, QString address) {
            add({"open_url", protocol, address});
        });
        connect(s, &W::load_server_ports_requested, this, [this](qint64 id) {
            add({"load_server_ports", id});
        });
    }

    /// Rows from maps of EndpointRow's field names.
    Q_INVOKABLE void set_port_rows(const QVariantList& rows) {
        m_state.set_port_rows(gadget_rows<norva::ui::EndpointRow>(rows));
    }
};

/// The Settings page's and the Projects and Operations views' side of the shell: every
/// callback they invoke is recorded as [name, arguments...] and does nothing else.
class SettingsProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList calls READ calls NOTIFY changed)
  public:
    SettingsProbe(AppWindowState& state, QObject* parent) : QObject(parent), m_state(&state) {
        using W = norva::ui::AppWindowCallbacks;
        AppWindowState* s = &state;
        connect(s, &W::add_managed_choice_requested, this, [this](QString kind, QString label) {
            add({"add_managed_choice", kind, label});
        });
        connect(s, &W::add_tag_suggestion_requested, this,
                [this](QString tag) { add({"add_tag_suggestion", tag}); });
        connect(s, &W::add_custom_column_requested, this, [this](QString name, int type) {
            add({"add_custom_column", name, type});
        });
        connect(s, &W::create_backup_requested, this, [this] { add({"create_backup"}); });
        connect(s, &W::open_demo_requested, this, [this] { add({"open_demo"}); });
        connect(s, &W::reset_demo_requested, this, [this] { add({"reset_demo"}); });
        connect(s, &W::exit_demo_requested, this, [this] { add({"exit_demo"}); });
        connect(s, &W::add_priority_option_requested, this,
                [this](QString label) { add({"add_priority_option", label}); });
        connect(s, &W::delete_priority_option_requested, this,
                [this](int index) { add({"delete_priority_option", index}); });
        connect(s, &W::add_media_option_requested, this,
                [this](QString label) { add({"add_media_option", label}); });
        connect(s, &W::delete_media_option_requested, this,
                [this](int index) { add({"delete_media_option", index}); });
    }

    QVariantList calls() const { return m_calls; }

    Q_INVOKABLE void clear() {
        m_calls.clear();
        emit changed();
    }

    /// Rows of the Projects or Operations view from maps of the row record's field names.
    Q_INVOKABLE void set_view_rows(const QString& view, const QVariantList& rows) {
        if (view == QLatin1String("projects"))
            m_state->set_project_rows(gadget_rows<norva::ui::ProjectRow>(rows));
        else
            m_state->set_operation_rows(gadget_rows<norva::ui::OperationRow>(rows));
    }

  signals:
    void changed();

  private:
    void add(QVariantList call) {
        m_calls.append(QVariant(call));
        emit changed();
    }

    AppWindowState* m_state;
    QVariantList m_calls;
};

/// The import dialog's side of the shell, for its tests: records every import callback as
/// [name, arguments...] (and does nothing else) and fills the mapping rows, which QML cannot
/// build.
class ImportProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList calls READ calls NOTIFY changed)
  public:
    ImportProbe(AppWindowState& state, QObject* parent) : QObject(parent), m_state(state) {
        using W = norva::ui::AppWindowCallbacks;
        AppWindowState* s = &m_state;
        connect(s, &W::choose_import_file_requested, this, [this] { add({"choose_import_file"}); });
        connect(s, &W::load_import_file_requested, this, [this](QString path) {
            add({"load_import_file", path});
        });
        connect(s, &W::refresh_import_preview_requested, this,
                [this] { add({"refresh_import_preview"}); });
        connect(s, &W::set_import_column_target_requested, this, [this](int column, int target) {
            add({"set_import_column_target", column, target});
        });
        connect(s, &W::run_import_requested, this, [this] { add({"run_import"}); });
        connect(s, &W::save_import_template_requested, this,
                [this] { add({"save_import_template"}); });
    }

    QVariantList calls() const { return m_calls; }

    Q_INVOKABLE void clear() {
        m_calls.clear();
        emit changed();
    }

    /// Mapping rows from [header, examples, target] triples, columns numbered in order.
    Q_INVOKABLE void set_mapping_rows(const QVariantList& rows) {
        QList<norva::ui::ImportColumnRow> out;
        for (const QVariant& value : rows) {
            const QVariantList fields = value.toList();
            out.append({.examples = fields.value(1).toString(),
                        .header = fields.value(0).toString(),
                        .column = static_cast<int>(out.size()),
                        .target = fields.value(2).toInt()});
        }
        m_state.set_import_mapping_rows(out);
    }

  signals:
    void changed();

  private:
    void add(QVariantList call) {
        m_calls.append(QVariant(call));
        emit changed();
    }

    AppWindowState& m_state;
    QVariantList m_calls;
};

class Setup : public QObject {
    Q_OBJECT
  public:
    Setup() { norva::test::prepare_quick_test_platform(); }

  public slots:
    void applicationAvailable() {
        // Accessible nodes of Qt Quick items are only kept up to date while
        // accessibility is active.
        QAccessible::setActive(true);
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        // The program's QML modules are compiled into resources.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));

        // The engine's own `App`, one per engine and so per test file.
        AppWindowState* state = window_state_of(*engine);
        if (!state)
            qFatal("the QML module Norva offers no App singleton");
        state->set_timer_factory(m_timers);

        engine->setProperty("TestAccess",
                            QVariant::fromValue<QObject*>(new AccessibilityProbe(engine)));
        engine->setProperty(
            "TestTimers", QVariant::fromValue<QObject*>(new TimerProbe(m_timers, *state, engine)));
        engine->setProperty("TestShell",
                            QVariant::fromValue<QObject*>(new ShellProbe(*state, engine)));
        engine->setProperty("TestServers",
                            QVariant::fromValue<QObject*>(new ServersProbe(*state, engine)));
        engine->setProperty("TestInventory",
                            QVariant::fromValue<QObject*>(new InventoryProbe(*state, engine)));
        engine->setProperty("TestPorts",
                            QVariant::fromValue<QObject*>(new PortsProbe(*state, engine)));
        engine->setProperty("TestRecordEditor",
                            QVariant::fromValue<QObject*>(new RecordEditorProbe(*state, engine)));
        engine->setProperty("TestSettings",
                            QVariant::fromValue<QObject*>(new SettingsProbe(*state, engine)));
        engine->setProperty("TestImport",
                            QVariant::fromValue<QObject*>(new ImportProbe(*state, engine)));
        register_helpers_once();
    }

  private:
    // Whatever object the engine hands to QML as `App` is the one the tests
    // drive. Compiling a component that imports the module registers its types.
    static AppWindowState* window_state_of(QQmlEngine& engine) {
        QQmlComponent importer(&engine);
        importer.setData("import QtQml\nimport Norva\nQtObject {}\n", QUrl());
        const int type_id = qmlTypeId("Norva", 1, 0, "App");
        if (type_id < 0)
            return nullptr;
        return engine.singletonInstance<AppWindowState*>(type_id);
    }

    // Each test file gets an engine of its own; the types are registered once
    // and hand out the helpers of the engine that asks.
    static void register_helpers_once() {
        static const bool registered = [] {
            register_helper<AccessibilityProbe>("TestAccess");
            register_helper<TimerProbe>("TestTimers");
            register_helper<ShellProbe>("TestShell");
            register_helper<ServersProbe>("TestServers");
            register_helper<InventoryProbe>("TestInventory");
            register_helper<PortsProbe>("TestPorts");
            register_helper<RecordEditorProbe>("TestRecordEditor");
            register_helper<SettingsProbe>("TestSettings");
            register_helper<ImportProbe>("TestImport");
            return true;
        }();
        (void)registered;
    }

    template <typename T> static void register_helper(const char* name) {
        qmlRegisterSingletonType<T>(
            "NorvaTest", 1, 0, name, [name](QQmlEngine* engine, QJSEngine*) {
                auto* helper = qobject_cast<T*>(engine->property(name).value<QObject*>());
                QJSEngine::setObjectOwnership(helper, QJSEngine::CppOwnership);
                return helper;
            });
    }

    ManualTimerFactory m_timers;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(norva_qml, Setup)

#include "quick_test_main.moc"
