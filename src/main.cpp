// The NORVA program: everything happens in the application shell's start-up.
#include "shell/startup.hpp"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("norva"));
    return norva::shell::run_application();
}
