// The NORVA program: everything happens in the application shell's start-up.
#include "ui/app/startup.hpp"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

int main(int argc, char* argv[]) {
    // A widget application, so that the system's file dialogs can be shown.
    QApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("norva"));
    return norva::ui::run_application();
}
