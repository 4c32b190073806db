#pragma once

#include "db/store.hpp"

#include <QObject>

#include <optional>

namespace norva::ui {

/// The store the window works on, and the user's own store while the demo workspace is open.
/// Every controller reads and writes through `store()`, so a switch reaches all of them at
/// once; `store_switched` says it happened.
class Workspace : public QObject {
    Q_OBJECT

  public:
    explicit Workspace(Store store, QObject* parent = nullptr);

    /// The store in use: the user's, or the in-memory demo store while the demo is open.
    [[nodiscard]] Store& store() { return m_store; }
    /// True while the user's store is set aside for the demo.
    [[nodiscard]] bool demo_open() const { return m_set_aside.has_value(); }

    /// Set the user's store aside (still open) and work on `demo`. Refused (false, nothing
    /// changes) while the demo is already open.
    [[nodiscard]] bool open_demo(Store demo);
    /// Put the user's store back and close the demo store, its data discarded. False (nothing
    /// changes) when the demo is not open.
    [[nodiscard]] bool exit_demo();

  signals:
    /// The store in use is another one now.
    void store_switched();
    /// The store in use was filled again in place (the demo's reset): records under ids known
    /// before are other records now. Emitted by whoever refilled it, once it is refilled.
    void store_refilled();

  private:
    Store m_store;
    std::optional<Store> m_set_aside;
};

} // namespace norva::ui
