#pragma once

#include "ui/common/workspace.hpp"

#include <QCoreApplication>
#include <QSignalSpy>

#include <chrono>

namespace norva::test {

/// Run the event loop until the workspace tells of a change of its store, as the watch passes
/// on the notices it is given (its own connection's, after the commit; the system's, for the
/// store's files), or until `limit` passes. No timer of the window's needs to move for it.
inline bool wait_for_store_change(ui::Workspace& workspace,
                                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    QSignalSpy changed(&workspace, &ui::Workspace::store_changed);
    return changed.wait(static_cast<int>(limit.count()));
}

/// Deliver the notices already queued for the watch, so that what follows starts from a store
/// the workspace has seen as it is.
inline void deliver_queued_notices() {
    QCoreApplication::processEvents();
}

} // namespace norva::test
