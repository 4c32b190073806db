#pragma once

#include "db/store.hpp"

#include <QObject>

#include <optional>

namespace norva::ui {

/// The store the window works on, and the user's own store while the demo workspace is open.
/// Every controller reads and writes through `store()`, so a switch reaches all of them at
/// once; `store_switched` says it happened. Once watched (`StoreWatch`), `store_changed` says
/// that something wrote to the store in use, whoever wrote it.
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

    /// Work on `store` in place of the user's store, which closes (a restore's reopened file):
    /// the watch starts afresh on it, a refusal of the new store told as the old one's was, and
    /// `store_switched` says it happened.
    void replace_store(Store store);

    /// Look now, as the watch does at each word it has: `store_changed` when anything wrote to
    /// the store since the last look, `store_refused` when it has newly stopped taking writes.
    /// Asking the store whether anything was written is cheap; the followers read only when it
    /// was. True when `store_changed` was emitted.
    bool look_at_store();

  signals:
    /// The store in use is another one now.
    void store_switched();
    /// The store in use was filled again in place (the demo's reset): records under ids known
    /// before are other records now. Emitted by whoever refilled it, once it is refilled.
    void store_refilled();
    /// Something wrote to the store in use since the watch last looked: this window, an
    /// import's own connection or another program. Not emitted for a switch, which
    /// `store_switched` says.
    void store_changed();
    /// The store in use stopped taking writes (its log was lost, the file is damaged):
    /// `store().refusal()` says why. Once for each store.
    void store_refused();
    /// The local date is another one (midnight passed, or the clock was set): what is reckoned
    /// from today's date (a due list) is reckoned again. Told by the watch.
    void day_turned();

  private:
    /// The store in use as the watch saw it last: its change mark, and whether its refusal
    /// was told.
    void take_store_as_seen();

    Store m_store;
    std::optional<Store> m_set_aside;
    std::optional<StoreChangeMark> m_seen_mark;
    bool m_refusal_told = false;
};

} // namespace norva::ui
