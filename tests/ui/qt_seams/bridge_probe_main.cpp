// A small window with one item for each Qt seam that only the real bridge to the accessibility
// bus shows, driven one command a line from standard input by test_bridge_seams.py, which reads
// over AT-SPI what became of it. Each command answers one line on standard output.
#include "ui/controls/drawn_item_accessible.hpp"
#include "ui/controls/masked_text_events.hpp"
#include "ui/qt_seams/accessible_attached.hpp"
#include "ui/qt_seams/atspi_bridge_events.hpp"
#include "ui/qt_seams/node_replacement.hpp"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace norva::ui;

// Shows a small QML window and turns each line read from standard input into one action on it and
// one printed answer. The window is built only once accessibility is active, and "ready" is
// printed after the masking and the input notifier are in place. From then on the event loop hands
// each line to `Probe::run`, which finds its items by the `objectName` set in this scene. The
// commands share the one window, so what one changes is still there for the next.
const char* const k_scene = R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 400; height: 300; visible: true; title: "Seam probe"
    Column {
        Item {
            objectName: "replaced"; width: 80; height: 20
            Accessible.role: Accessible.Button; Accessible.name: "Made by Qt Quick"
        }
        Item {
            objectName: "list"; width: 80; height: 40
            Accessible.role: Accessible.List; Accessible.name: "Entries"
            Item {
                objectName: "entry"; width: 80; height: 20
                Accessible.role: Accessible.ListItem; Accessible.name: "Second entry"
            }
        }
        TextInput {
            objectName: "secret"; width: 100; height: 20
            echoMode: TextInput.Password
            Accessible.role: Accessible.EditableText; Accessible.name: "Password"
        }
        Button { objectName: "control"; text: "Save"; Accessible.name: "Save record" }
        Item {
            objectName: "alert"; width: 1; height: 1; visible: false
            Accessible.role: Accessible.AlertMessage; Accessible.name: "Saved"
        }
    }
}
)";

/// What the program puts in place of Qt Quick's node.
class ProbeNode final : public DrawnItemAccessible {
  public:
    using DrawnItemAccessible::DrawnItemAccessible;
    // Differs from the Button role the scene gives the same item, so a reader can tell which node
    // it reached.
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? QStringLiteral("Made by the program") : QString();
    }
};

// Null for every object but the item named "replaced" leaves those to the factories behind this
// one.
QAccessibleInterface* probe_factory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    return item && item->objectName() == QLatin1String("replaced") ? new ProbeNode(item) : nullptr;
}

// `std::endl` flushes; with output going to a pipe, the answer could otherwise sit in the buffer
// while the reader waits for it.
void answer(const std::string& line) {
    std::cout << line << std::endl;
}

class Probe {
  public:
    explicit Probe(QObject* window) : m_window(window) {}

    void run(const std::string& command) {
        if (command == "attached") {
            auto* control = item("control");
            // The name goes last because it may hold a space, as "Save record" does.
            answer("attached " + std::to_string(accessible_attached_objects(control).size()) + " " +
                   attached_value(control, "name").toString().toStdString());
        } else if (command == "replace") {
            // The factory has to be in front before the node is remade, since the new node comes
            // from the first factory that answers.
            install_factory_first(probe_factory);
            QAccessibleInterface* node = remake_node(item("replaced"));
            answer(std::string("replaced ") + (dynamic_cast<ProbeNode*>(node) ? "1" : "0"));
        } else if (command == "expanded") {
            send_state_changed(node("list"), "expanded", true);
            // Tells whether the bridge was connected, not whether a listener received the event.
            answer(std::string("sent ") + (bridge_connected() ? "1" : "0"));
        } else if (command == "descendant") {
            send_active_descendant_changed(node("list"), node("entry"));
            answer(std::string("sent ") + (bridge_connected() ? "1" : "0"));
        } else if (command == "secret") {
            item("secret")->setProperty("text", QStringLiteral("hunter2"));
            answer("set");
        } else if (command == "alert") {
            // The item starts hidden, so only the first "alert" is a change of visibility.
            item("alert")->setVisible(true);
            answer("shown");
        } else {
            // Still one line, so a reader waiting for an answer is not left hanging.
            answer("unknown command " + command);
        }
    }

  private:
    // Searches the whole tree below the window; null when no `objectName` in the scene matches.
    [[nodiscard]] QQuickItem* item(const char* name) const {
        return m_window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // Makes the node if the item has none yet, and otherwise returns the existing one.
    [[nodiscard]] QAccessibleInterface* node(const char* name) const {
        return QAccessible::queryAccessibleInterface(item(name));
    }

    // Not owned: `main` declares the window before the probe, so it outlives it.
    QObject* m_window;
};

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    // The scene is made while assistive technology listens, as a screen reader user's window
    // is: Qt Quick's controls make their nodes (and attached objects) differently then.
    QElapsedTimer waited;
    waited.start();
    // Runs events rather than sleeping, so that the activation can arrive; gives up after 20
    // seconds.
    while (!QAccessible::isActive() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QAccessible::isActive()) {
        answer("FAIL the bridge to the accessibility bus never switched on");
        return 1;
    }
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(k_scene, QUrl());
    // Declared after the engine, so the window is destroyed first.
    const std::unique_ptr<QObject> window(component.create());
    if (!window) {
        answer("FAIL " + component.errorString().toStdString());
        return 1;
    }
    install_masked_text_events();
    Probe probe(window.get());
    // Descriptor 0 is standard input; the notifier lets commands run on the GUI thread between
    // other events.
    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&probe] {
        std::string line;
        // End of input ends the program with exit code 0.
        if (!std::getline(std::cin, line)) {
            QCoreApplication::quit();
            return;
        }
        probe.run(line);
    });
    answer("ready");
    return QCoreApplication::exec();
}
