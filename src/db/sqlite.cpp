#include "db/sqlite.hpp"

#include <sqlite3.h>

#include <atomic>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace norva::sql {

static_assert(kOpenReadOnly == SQLITE_OPEN_READONLY);
static_assert(kOpenReadWrite == SQLITE_OPEN_READWRITE);
static_assert(kOpenCreate == SQLITE_OPEN_CREATE);
static_assert(kOpenUri == SQLITE_OPEN_URI);
static_assert(kOpenNoMutex == SQLITE_OPEN_NOMUTEX);

namespace {

SqliteError error_of(sqlite3* handle, int code) {
    SqliteError e;
    e.code = code & 0xff;
    e.extended_code = handle ? sqlite3_extended_errcode(handle) : code;
    e.message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    // A commit vetoed while the connection's gate is open is a moved file (see
    // `refuse_commit`), reported as SQLite reports one it notices itself.
    if (e.extended_code == SQLITE_CONSTRAINT_COMMITHOOK) {
        e.code = SQLITE_READONLY;
        e.extended_code = SQLITE_READONLY_DBMOVED;
        e.message = "the database file was moved or replaced while open";
    }
    return e;
}

} // namespace

void WriteGate::refuse(AppError reason) {
    std::function<void()> settle;
    std::function<void()> listener;
    {
        std::lock_guard lock(m_mutex);
        if (m_reason)
            return;
        m_reason = std::move(reason);
        m_closed.store(true, std::memory_order_release);
        m_held.store(false, std::memory_order_release);
        settle = std::exchange(m_settle, nullptr);
        listener = std::exchange(m_refused_listener, nullptr);
    }
    m_released.notify_all();
    if (listener)
        listener();
}

void WriteGate::on_refused(std::function<void()> listener) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_reason) {
            m_refused_listener = std::move(listener);
            return;
        }
    }
    if (listener)
        listener();
}

void WriteGate::hold(std::function<void()> settle) {
    std::lock_guard lock(m_mutex);
    if (m_reason)
        return;
    m_settle = std::move(settle);
    m_held.store(true, std::memory_order_release);
}

void WriteGate::let_go() {
    std::function<void()> settle;
    {
        std::lock_guard lock(m_mutex);
        m_held.store(false, std::memory_order_release);
        settle = std::exchange(m_settle, nullptr);
    }
    m_released.notify_all();
}

bool WriteGate::admits_commit() const {
    if (!m_held.load(std::memory_order_acquire))
        return !is_closed();
    std::function<void()> settle;
    {
        std::lock_guard lock(m_mutex);
        settle = m_settle;
    }
    // Outside the lock: settling lets go of the gate or refuses it, which take the lock.
    if (settle)
        settle();
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return !m_held.load(std::memory_order_relaxed); });
    return !is_closed();
}

std::optional<AppError> WriteGate::refusal() const {
    std::lock_guard lock(m_mutex);
    return m_reason;
}

AppError misuse(std::string message) {
    return database_error(SqliteError{SQLITE_MISUSE, SQLITE_MISUSE, std::move(message)});
}

// ---------------------------------------------------------------- Db

namespace {
// Connections are numbered as they open, so a reopened handle at a reused address is still
// told apart from the one before it.
std::atomic<std::uint64_t> g_next_serial{1};

/// Library-wide settings, which SQLite accepts only before its first use; the first open
/// applies them. By default SQLite counts every allocation under a process-wide mutex, and a
/// write whose triggers and CHECK lists build temporary b-trees for every row allocates tens of
/// times per row; nothing here reads those counts. Should the library already be in use, the
/// call is refused and the defaults stay, which changes nothing but the speed.
void configure_library() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}
} // namespace

struct Db::Impl {
    sqlite3* handle = nullptr;
    std::shared_ptr<WriteGate> gate = std::make_shared<WriteGate>();
    std::uint64_t serial = g_next_serial.fetch_add(1);
    std::size_t capacity = 16;
    // Idle statements, most recently used at the front. A statement in use is not listed:
    // taking one removes it, returning it puts it back at the front.
    std::list<std::pair<std::string, sqlite3_stmt*>> idle;
    std::unordered_multimap<std::string, std::list<std::pair<std::string, sqlite3_stmt*>>::iterator>
        index;
    // The commit notice is set on the thread that owns the connection and read on whichever
    // thread commits through it (a lent connection's borrower).
    std::mutex notice_mutex;
    std::function<void()> commit_listener;
    int notice_holds = 0;
    bool notice_held_back = false;

    void tell_commit() {
        std::function<void()> listener;
        {
            std::lock_guard lock(notice_mutex);
            if (notice_holds > 0) {
                notice_held_back = true;
                return;
            }
            listener = commit_listener;
        }
        if (listener)
            listener();
    }

    void evict_to(std::size_t size) {
        while (idle.size() > size) {
            auto last = std::prev(idle.end());
            auto range = index.equal_range(last->first);
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second == last) {
                    index.erase(it);
                    break;
                }
            }
            sqlite3_finalize(last->second);
            idle.erase(last);
        }
    }

    ~Impl() {
        evict_to(0);
        if (handle)
            sqlite3_close_v2(handle);
    }
};

/// Commit hook: wait while the connection's gate is held, and refuse a commit while it is
/// closed, or when its file is no longer the one at its path (renamed, deleted or replaced by
/// another program). SQLite notices the latter by itself only with a rollback journal; with a
/// write-ahead log the commit would land in the log of a file nobody will open again. A stat
/// per commit, against the fsync that follows it.
int Db::refuse_commit(void* context) {
    auto* impl = static_cast<Impl*>(context);
    if (!impl->gate->admits_commit())
        return 1;
    int moved = 0;
    if (sqlite3_file_control(impl->handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved != 0)
        return 1;
    // The hook is the last word before the commit is made; the notice is read after it.
    impl->tell_commit();
    return 0;
}

void Db::on_commit(std::function<void()> listener) {
    std::lock_guard lock(m_impl->notice_mutex);
    m_impl->commit_listener = std::move(listener);
}

HeldCommitNotices::HeldCommitNotices(Db& db) : m_db(db) {
    std::lock_guard lock(m_db.m_impl->notice_mutex);
    ++m_db.m_impl->notice_holds;
}

HeldCommitNotices::~HeldCommitNotices() {
    Db::Impl& impl = *m_db.m_impl;
    {
        std::lock_guard lock(impl.notice_mutex);
        if (--impl.notice_holds > 0 || !std::exchange(impl.notice_held_back, false))
            return;
    }
    impl.tell_commit();
}

Db::Db(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Db::Db(Db&&) noexcept = default;
Db& Db::operator=(Db&&) noexcept = default;
Db::~Db() = default;

Result<Db> Db::open(const std::string& filename, int flags) {
    configure_library();
    if (filename.find('\0') != std::string::npos)
        return fail(misuse("database path holds a NUL character"));
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(filename.c_str(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        auto e = error_of(handle, rc);
        sqlite3_close_v2(handle);
        return fail(database_error(std::move(e)));
    }
    sqlite3_extended_result_codes(handle, 1);
    auto impl = std::make_unique<Impl>();
    impl->handle = handle;
    sqlite3_commit_hook(handle, &Db::refuse_commit, impl.get());
    return Db(std::move(impl));
}

Result<Stmt> Db::prepare(std::string_view sql) {
    std::string key(sql);
    auto found = m_impl->index.find(key);
    if (found != m_impl->index.end()) {
        auto it = found->second;
        sqlite3_stmt* handle = it->second;
        m_impl->index.erase(found);
        m_impl->idle.erase(it);
        return Stmt(this, std::move(key), handle);
    }
    sqlite3_stmt* handle = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_impl->handle, key.data(), static_cast<int>(key.size()), &handle,
                                &tail);
    if (rc != SQLITE_OK)
        return fail(failure(rc));
    if (!handle)
        return fail(misuse("empty statement"));
    if (tail && *tail) {
        std::string_view rest(tail);
        if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
            sqlite3_finalize(handle);
            return fail(misuse("more than one statement given to prepare"));
        }
    }
    return Stmt(this, std::move(key), handle);
}

void Db::give_back(std::string sql, sqlite3_stmt* handle) {
    sqlite3_reset(handle);
    sqlite3_clear_bindings(handle);
    if (m_impl->capacity == 0) {
        sqlite3_finalize(handle);
        return;
    }
    m_impl->idle.emplace_front(sql, handle);
    m_impl->index.emplace(std::move(sql), m_impl->idle.begin());
    m_impl->evict_to(m_impl->capacity);
}

Status Db::exec(std::string_view batch) {
    std::string text(batch);
    char* message = nullptr;
    int rc = sqlite3_exec(m_impl->handle, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        AppError error = failure(rc);
        if (message) {
            if (auto* database = std::get_if<errors::Database>(&error.value))
                database->error.message = message;
            sqlite3_free(message);
        }
        return fail(std::move(error));
    }
    return {};
}

AppError Db::failure(int rc) const {
    if (sqlite3_extended_errcode(m_impl->handle) == SQLITE_CONSTRAINT_COMMITHOOK) {
        if (auto refused = m_impl->gate->refusal())
            return *refused;
    }
    AppError error = database_error(error_of(m_impl->handle, rc));
    // Whatever a damaged file is given now could land beside pages that are wrong, and be
    // lost with them: it is read from as long as it reads, and never written again.
    if (error.is<errors::StoreDamaged>())
        m_impl->gate->refuse(error);
    return error;
}

void Db::set_cache_capacity(std::size_t capacity) {
    m_impl->capacity = capacity;
    m_impl->evict_to(capacity);
}
std::int64_t Db::last_insert_rowid() const {
    return sqlite3_last_insert_rowid(m_impl->handle);
}
std::int64_t Db::changes() const {
    return sqlite3_changes64(m_impl->handle);
}
std::int64_t Db::total_changes() const {
    return sqlite3_total_changes64(m_impl->handle);
}
bool Db::is_read_only() const {
    return sqlite3_db_readonly(m_impl->handle, "main") == 1;
}
std::uint64_t Db::serial() const {
    return m_impl->serial;
}
bool Db::in_transaction() const {
    return sqlite3_get_autocommit(m_impl->handle) == 0;
}
std::shared_ptr<WriteGate> Db::write_gate() const {
    return m_impl->gate;
}
sqlite3* Db::raw() const {
    return m_impl->handle;
}

// ---------------------------------------------------------------- Stmt

Stmt::Stmt(Db* db, std::string sql, sqlite3_stmt* handle)
    : m_db(db), m_sql(std::move(sql)), m_handle(handle) {}

Stmt::Stmt(Stmt&& other) noexcept
    : m_db(other.m_db), m_sql(std::move(other.m_sql)), m_handle(other.m_handle),
      m_bind_error(other.m_bind_error), m_bound(other.m_bound) {
    other.m_handle = nullptr;
}

Stmt::~Stmt() {
    if (m_handle)
        m_db->give_back(std::move(m_sql), m_handle);
}

#define NORVA_BIND(call)                                                                           \
    do {                                                                                           \
        int rc = (call);                                                                           \
        if (rc != SQLITE_OK && m_bind_error == 0)                                                  \
            m_bind_error = rc;                                                                     \
        if (index > m_bound)                                                                       \
            m_bound = index;                                                                       \
    } while (false)

Stmt& Stmt::bind(int index, std::int64_t value) {
    NORVA_BIND(sqlite3_bind_int64(m_handle, index, value));
    return *this;
}
Stmt& Stmt::bind(int index, double value) {
    NORVA_BIND(sqlite3_bind_double(m_handle, index, value));
    return *this;
}
Stmt& Stmt::bind(int index, std::string_view text) {
    NORVA_BIND(sqlite3_bind_text64(m_handle, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8));
    return *this;
}
Stmt& Stmt::bind(int index, std::span<const std::uint8_t> blob) {
    NORVA_BIND(sqlite3_bind_blob64(m_handle, index, blob.data(), blob.size(), SQLITE_TRANSIENT));
    return *this;
}
Stmt& Stmt::bind(int index, Null) {
    NORVA_BIND(sqlite3_bind_null(m_handle, index));
    return *this;
}
#undef NORVA_BIND

Result<bool> Stmt::step() {
    NORVA_CHECK(check_parameters_bound());
    if (m_bind_error != 0)
        return fail(database_error(error_of(m_db->raw(), m_bind_error)));
    int rc = sqlite3_step(m_handle);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // With sqlite3_prepare_v2 the step itself reports the specific error code.
    AppError error = m_db->failure(rc);
    sqlite3_reset(m_handle);
    return fail(std::move(error));
}

Status Stmt::run() {
    for (;;) {
        NORVA_TRY(bool row, step());
        if (!row)
            return {};
    }
}

int Stmt::parameter_count() const {
    return sqlite3_bind_parameter_count(m_handle);
}
int Stmt::column_count() const {
    return sqlite3_column_count(m_handle);
}
bool Stmt::is_null(int column) const {
    return sqlite3_column_type(m_handle, column) == SQLITE_NULL;
}
int Stmt::column_type(int column) const {
    return sqlite3_column_type(m_handle, column);
}
std::int64_t Stmt::int64(int column) const {
    return sqlite3_column_int64(m_handle, column);
}
double Stmt::real(int column) const {
    return sqlite3_column_double(m_handle, column);
}
std::string Stmt::text(int column) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
    int n = sqlite3_column_bytes(m_handle, column);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}
std::optional<std::string> Stmt::optional_text(int column) const {
    if (is_null(column))
        return std::nullopt;
    return text(column);
}
std::vector<std::uint8_t> Stmt::blob(int column) const {
    auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_handle, column));
    int n = sqlite3_column_bytes(m_handle, column);
    return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
}

Status Stmt::check_parameters_bound() const {
    // A statement that declares more parameters than were bound is a mismatch; SQLite would
    // silently read NULL for the missing ones.
    int declared = parameter_count();
    if (declared > m_bound)
        return fail(misuse("parameter count mismatch: given " + std::to_string(m_bound) +
                           ", expected " + std::to_string(declared)));
    return {};
}

namespace {
AppError wrong_type(const char* expected) {
    return misuse(std::string("single-value query did not yield ") + expected);
}
AppError no_row() {
    return database_error(SqliteError{SQLITE_DONE, SQLITE_DONE, "query returned no rows"});
}
} // namespace

Result<std::int64_t> Stmt::single_int() {
    NORVA_TRY(bool row, step());
    if (!row)
        return fail(no_row());
    if (column_type(0) != SQLITE_INTEGER)
        return fail(wrong_type("an integer"));
    return int64(0);
}

Result<bool> Stmt::single_bool() {
    NORVA_TRY(std::int64_t value, single_int());
    return value != 0;
}

Result<std::string> Stmt::single_text() {
    NORVA_TRY(bool row, step());
    if (!row)
        return fail(no_row());
    if (column_type(0) != SQLITE_TEXT)
        return fail(wrong_type("text"));
    return text(0);
}

Result<std::optional<std::string>> Stmt::optional_single_text() {
    NORVA_TRY(bool row, step());
    if (!row)
        return std::optional<std::string>();
    return optional_text(0);
}

Result<std::optional<std::int64_t>> Stmt::optional_single_int() {
    NORVA_TRY(bool row, step());
    if (!row || is_null(0))
        return std::optional<std::int64_t>();
    return std::optional<std::int64_t>(int64(0));
}

// ---------------------------------------------------------------- Transaction

Result<Transaction> Transaction::begin(Db& db) {
    NORVA_CHECK(db.exec("BEGIN DEFERRED"));
    return Transaction(&db);
}

Transaction::Transaction(Transaction&& other) noexcept : m_db(other.m_db), m_open(other.m_open) {
    other.m_open = false;
}

Transaction::~Transaction() {
    // A failed statement may already have ended the transaction (SQLite rolls back on some
    // errors by itself); only roll back what is still open.
    if (m_open && m_db->in_transaction())
        (void)m_db->exec("ROLLBACK");
}

Status Transaction::commit() {
    m_open = false;
    auto done = m_db->exec("COMMIT");
    if (!done && m_db->in_transaction())
        (void)m_db->exec("ROLLBACK");
    return done;
}

std::string rows_sql(std::string_view head, std::string_view row, std::size_t rows) {
    std::string sql(head);
    for (std::size_t i = 0; i < rows; ++i) {
        sql += i == 0 ? " (" : ", (";
        sql += row;
        sql += ')';
    }
    return sql;
}

} // namespace norva::sql
