#pragma once

// The real program's window for the frame benchmarks: started over a store written beforehand,
// and the items of its pages found by name.
#include "base/app_error.hpp"
#include "db/store.hpp"
#include "fixture_stores.hpp"
#include "ui/app/startup.hpp"
#include "ui/window/app_window_state.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

namespace norva::bench {

/// The first item named `name` in the visual tree under `root` (pages and delegates made by
/// loaders and views are not QObject children of the window), or null.
inline QQuickItem* find_item(QQuickItem* root, const char* name) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == QLatin1String(name))
            return child;
        if (QQuickItem* found = find_item(child, name))
            return found;
    }
    return nullptr;
}

/// Runs the program's own start-up over a store that `fill` writes into a scratch folder named
/// after `name` (removed afterwards), under the offscreen platform unless QT_QPA_PLATFORM names
/// another; `after_first_frame` drives the window and closes it. The program's exit status, or
/// 1 when the store could not be written.
inline int
run_window_over(int argc, char* argv[], std::string_view name,
                const std::function<Status(Store&)>& fill,
                std::function<void(ui::AppWindowState&, QQuickWindow&)> after_first_frame) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto made = make_store_on_disk(name, fill);
    if (!made->store) {
        std::fputs("the store could not be written\n", stderr);
        return 1;
    }
    made->store.reset();
    qputenv("NORVA_DATA_DIR", QByteArray::fromStdString(made->folder.path().string()));
    QGuiApplication application(argc, argv);
    ui::StartupOptions options;
    options.after_first_frame = std::move(after_first_frame);
    return ui::run_application(options);
}

} // namespace norva::bench
