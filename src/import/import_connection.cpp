#include "import/import_connection.hpp"

#include <sqlite3.h>

namespace norva {
namespace {

/// The file the connection opened is no longer the one at its path (renamed, deleted or
/// replaced by another program).
bool file_has_moved(sql::Db& db) {
    int moved = 0;
    return sqlite3_file_control(db.raw(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

} // namespace

ImportConnection::ImportConnection(Store& store) : m_store(store) {
    if (store.database_path() && !file_has_moved(store.db()))
        m_file = store.database_path();
}

Result<Store> ImportConnection::open(bool write) const {
    if (!write)
        return open_store_reader(*m_file);
    NORVA_TRY(Store own, open_store_in(m_file->parent_path()));
    // Every store file is opened under the one name in its data folder; another name would
    // have opened another file.
    if (own.database_path() != m_file)
        return fail(sql::misuse("the store's file was not opened again"));
    return own;
}

} // namespace norva
