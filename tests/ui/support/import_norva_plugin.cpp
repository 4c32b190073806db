// Links the program's QML module into a test runner that does not name it itself.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)
