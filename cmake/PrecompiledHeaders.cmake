# Precompiled headers for the targets with many files: the standard library headers the core
# includes everywhere, Qt's for the window, GoogleTest's for the tests. In a build without a
# compiler cache (CI) most of a file's compile time is spent reading these again; each target
# reads them once instead. Off by default: a compiler cache does not keep precompiled headers
# apart well, and a local build that does not use them still shows a file missing an include.
option(NORVA_PRECOMPILED_HEADERS "Precompile the headers shared by the core, window and test files" OFF)

set(NORVA_PCH_STANDARD
    <algorithm> <array> <chrono> <cstddef> <cstdint> <expected> <filesystem> <functional>
    <memory> <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)
set(NORVA_PCH_QT <QList> <QObject> <QString> <QStringList> <QVariant> <QQuickItem> <QQuickWindow>
    <QQmlEngine> <QPointer> <QAccessible>)
set(NORVA_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

#   norva_precompile_headers(<target> <header>...)
function(norva_precompile_headers target)
    if(NORVA_PRECOMPILED_HEADERS AND TARGET ${target})
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()
