#include "shell/shell.hpp"

#include "support/fake_platform.hpp"

#include <gtest/gtest.h>

namespace norva::shell {
namespace {

// Every callback whose page exists reaches a controller; the others are listed so that a
// page that joins marks its callbacks served in the table.
TEST(Shell, EveryServedCallbackHasAReceiver) {
    Workspace workspace(open_memory_store().value());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());

    // The callbacks that wait for their pages, for the test log.
    const QStringList unreceived = window.unreceived_callbacks();
    RecordProperty("unreceived", unreceived.join(QLatin1Char(' ')).toStdString());
    for (const QString& name : ui::AppWindowCallbacks::served_callback_names())
        EXPECT_FALSE(unreceived.contains(name)) << name.toStdString() << " has no receiver";
    for (const QString& name : window.received_callbacks())
        EXPECT_TRUE(ui::AppWindowCallbacks::served_callback_names().contains(name))
            << name.toStdString() << " is received but marked as waiting for its page";
}

} // namespace
} // namespace norva::shell
