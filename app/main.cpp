// The NORVA program: everything happens in the application shell's start-up.
#include "platform/process_hardening.hpp"
#include "ui/app/startup.hpp"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

int main(int argc, char* argv[]) {
    // Before anything could hold an unlocked account: no core dump, and no other process of
    // the user reads this one's memory. Refused, the program still runs, and says so.
    if (const norva::Status hardened = norva::platform::harden_process(); !hardened)
        std::fprintf(stderr, "Warning: %s\n", norva::error_message(hardened.error()).c_str());
    // A widget application, so that the system's file dialogs can be shown.
    QApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("norva"));
    return norva::ui::run_application();
}
