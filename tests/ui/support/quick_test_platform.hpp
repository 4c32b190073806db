#pragma once

#include <QQuickStyle>
#include <QString>
#include <QtGlobal>

namespace norva::test {

/// What every Qt Quick test runner sets before the application exists: the tests draw
/// nothing on screen (the offscreen platform, unless the caller chose one), and the window
/// uses the Basic style, whose colours follow the palette the window sets.
inline void prepare_quick_test_platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

} // namespace norva::test
