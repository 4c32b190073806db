// Runner of the Qt Quick tests: one binary, run once per tst_*.qml file.
//
// Its setup gives every test engine a recording double of the window state (the `App`
// singleton) and of each area's controller (`Sites`, ...: every action is recorded in
// `calls`; `put(name, value)` sets any property), a stand-in for the shell that serves
// App's navigation, timers driven by hand, and
// the module `NorvaTest` with its helpers:
//   TestAccess  what assistive technology sees of an item;
//   TestTimers  the hand-driven timers;
//   TestShell   the pages App.navigate asked for;
//   TestServers the Servers page's actions and callbacks, recorded on request, and its rows;
//   TestInventory the Inventory page's callbacks, recorded on request, and its models;
//   TestPorts   the Ports dialog's actions and callbacks, recorded, and its rows;
//   TestRecordEditor the record editor's callbacks and list models;
//   TestImport  the import dialog's mapping rows, handed over by column.
//   TestScreen  what the window shows on screen, against an item drawn afresh.
#include "../support/quick_test_platform.hpp"
#include "accessibility_probe.hpp"
#include "choice_rows_probe.hpp"
#include "import_probe.hpp"
#include "inventory_probe.hpp"
#include "network_probe.hpp"
#include "ports_probe.hpp"
#include "record_editor_probe.hpp"
#include "screen_pixels_probe.hpp"
#include "servers_probe.hpp"
#include "shell_probe.hpp"
#include "timer_probe.hpp"
#include "ui/areas/app_area_double.hpp"
#include "ui/areas/appearance_area_double.hpp"
#include "ui/areas/clipboard_area_double.hpp"
#include "ui/areas/due_area_double.hpp"
#include "ui/areas/guide_area_double.hpp"
#include "ui/areas/import_area_double.hpp"
#include "ui/areas/inventory_area_double.hpp"
#include "ui/areas/ports_area_double.hpp"
#include "ui/areas/relationships_area_double.hpp"
#include "ui/areas/servers_area_double.hpp"
#include "ui/areas/settings_area_double.hpp"
#include "ui/areas/sites_area_double.hpp"
#include "ui/areas/work_area_double.hpp"
#include "ui/areas/workspace_area_double.hpp"
#include "ui/controls/drawn_control_accessibility.hpp"
#include "ui/grid/table_accessibility.hpp"

#include <QAccessible>
#include <QQmlEngine>
#include <QtQuickTest>

#include <utility>

namespace {

using namespace norva::test;

class Setup : public QObject {
    Q_OBJECT
  public:
    Setup() { prepare_quick_test_platform(); }

  public slots:
    void applicationAvailable() {
        // Accessible nodes of Qt Quick items are only kept up to date while
        // accessibility is active.
        QAccessible::setActive(true);
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        // The program's QML modules are compiled into resources.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));

        // The doubles of the window state and the areas: one per engine, so one per test
        // file. The shell probe serves App's navigation.
        auto& app = install_area<norva::ui::AppAreaDouble>(*engine);
        install_area<norva::ui::SitesAreaDouble>(*engine);
        auto& inventory = install_area<norva::ui::InventoryAreaDouble>(*engine);
        install_area<norva::ui::WorkAreaDouble>(*engine);
        install_area<norva::ui::DueAreaDouble>(*engine);
        auto& import = install_area<norva::ui::ImportAreaDouble>(*engine);
        install_area<norva::ui::SettingsAreaDouble>(*engine);
        install_area<norva::ui::AppearanceAreaDouble>(*engine);
        install_area<norva::ui::GuideAreaDouble>(*engine);
        install_area<norva::ui::WorkspaceAreaDouble>(*engine);
        install_area<norva::ui::ClipboardAreaDouble>(*engine);
        install_area<norva::ui::RelationshipsAreaDouble>(*engine);
        auto& servers = install_area<norva::ui::ServersAreaDouble>(*engine);
        auto& ports = install_area<norva::ui::PortsAreaDouble>(*engine);

        // One line a helper: its type, its name in NorvaTest, what it is built from.
        install<AccessibilityProbe>(*engine, "TestAccess");
        install<ChoiceRowsProbe>(*engine, "TestChoices");
        norva::ui::install_drawn_control_accessibility();
        norva::ui::install_table_accessibility();
        install<TimerProbe>(*engine, "TestTimers", m_timers);
        install<ShellProbe>(*engine, "TestShell", app);
        install<ServersProbe>(*engine, "TestServers", servers);
        install<InventoryProbe>(*engine, "TestInventory", inventory, ports);
        install<PortsProbe>(*engine, "TestPorts", ports);
        install<RecordEditorProbe>(*engine, "TestRecordEditor", inventory);
        install<ImportProbe>(*engine, "TestImport", import);
        install<ScreenPixelsProbe>(*engine, "TestScreen");
        install<NetworkProbe>(*engine, "TestNetwork", *engine);
    }

  private:
    // The engine's own double of an area, handed to QML as that area's singleton.
    template <typename Double> static Double& install_area(QQmlEngine& engine) {
        auto* area = new Double(&engine);
        Double::provide_instance(area);
        return *area;
    }

    // Builds the engine's own helper of type T, owned by the engine. Each test file gets an
    // engine of its own, while a QML type is registered once per run: the singleton type
    // hands out the helper of the engine that asks. One name per helper type.
    template <typename T, typename... Args>
    static void install(QQmlEngine& engine, const char* name, Args&&... args) {
        engine.setProperty(
            name, QVariant::fromValue<QObject*>(new T(std::forward<Args>(args)..., &engine)));
        static const bool registered = [name] {
            qmlRegisterSingletonType<T>(
                "NorvaTest", 1, 0, name, [name](QQmlEngine* asking, QJSEngine*) {
                    auto* helper = qobject_cast<T*>(asking->property(name).value<QObject*>());
                    QJSEngine::setObjectOwnership(helper, QJSEngine::CppOwnership);
                    return helper;
                });
            return true;
        }();
        (void)registered;
    }

    ManualTimers m_timers;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(norva_qml, Setup)

#include "quick_test_main.moc"
