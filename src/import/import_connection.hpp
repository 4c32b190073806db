#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <filesystem>
#include <functional>
#include <optional>

namespace norva {

/// The connection an import's write, or the read that follows it, goes through on a thread that
/// is not the store's own. A store on disk gets a second connection to its file for it (the
/// file's schema is the store's already: nothing is migrated, and the store's syncer folds its
/// commits into the file),
/// so the store's own thread may go on reading meanwhile and SQLite's locks keep the two
/// connections' writes apart. The
/// in-memory store has no other connection, and a file moved or replaced since it was opened
/// must be refused as the store's own connection refuses it (a new connection would open
/// whatever now lies at the path): both lend the store's own connection, which its thread then
/// keeps off until the work ends.
class ImportConnection {
  public:
    /// Decides for `store`; called on the store's own thread.
    explicit ImportConnection(Store& store);

    /// Whether the work gets a connection of its own.
    [[nodiscard]] bool is_own() const { return m_file.has_value(); }

    /// Runs `work` over the connection, one for writing (`write`) or reading only. Called on
    /// the work's thread; a connection of its own is closed before this returns.
    template <typename T>
    [[nodiscard]] Result<T> run(bool write, const std::function<Result<T>(Store&)>& work) const {
        if (!m_file) {
            // The owner's thread keeps off the lent connection until the work ends, and hears
            // of its commits only then.
            const sql::HeldCommitNotices held(m_store.db());
            return work(m_store);
        }
        NORVA_TRY(Store own, open(write));
        return work(own);
    }

  private:
    [[nodiscard]] Result<Store> open(bool write) const;

    Store& m_store;
    std::optional<std::filesystem::path> m_file;
};

} // namespace norva
