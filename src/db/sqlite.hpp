#pragma once

#include "base/app_error.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace norva::sql {

class Db;

/// SQLite's open flags that the program uses, so that callers need not include sqlite3.h
/// (sqlite.cpp checks each against SQLite's own value).
inline constexpr int kOpenReadOnly = 0x00000001;
inline constexpr int kOpenReadWrite = 0x00000002;
inline constexpr int kOpenCreate = 0x00000004;
inline constexpr int kOpenUri = 0x00000040;
inline constexpr int kOpenNoMutex = 0x00008000;

/// Closes one connection to writes, from any thread: once `refuse` is called every commit of
/// the connection fails with the error given there (the first one given stays), and what the
/// commit would have written is rolled back. A connection closes its own gate when SQLite finds
/// its file damaged; the thread that syncs its commits closes it when they can no longer be
/// made to last. A gate may also be held while its file is still being checked: a commit then
/// waits, on the committing thread and before anything of it reaches the file, until the gate
/// is let go (and goes on) or refused (and fails).
class WriteGate {
  public:
    void refuse(AppError reason);
    [[nodiscard]] bool is_closed() const { return m_closed.load(std::memory_order_acquire); }
    /// The error the refused commits fail with; nothing while the gate is open.
    [[nodiscard]] std::optional<AppError> refusal() const;
    /// Commits wait from now until `let_go` or `refuse`. Each waiting commit first calls
    /// `settle` on its own thread, which is to let go of the gate or refuse it (at once, or by
    /// waiting for whoever is already doing so), so that no commit waits for work nobody began.
    void hold(std::function<void()> settle);
    /// The commits waiting on `hold` go on, and later ones no longer wait.
    void let_go();
    [[nodiscard]] bool is_held() const { return m_held.load(std::memory_order_acquire); }
    /// Wait while the gate is held; then whether a commit may go on.
    [[nodiscard]] bool admits_commit() const;
    /// `listener` runs once, on the refusing thread and outside the gate's lock, when the gate
    /// is refused from now on (at once when it already was): it is to pass the word on, not to
    /// use the connection. A later call replaces it.
    void on_refused(std::function<void()> listener);

  private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_released;
    std::optional<AppError> m_reason;
    std::function<void()> m_settle;
    std::function<void()> m_refused_listener;
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_held{false};
};

/// A NULL to bind.
struct Null {};

/// A prepared statement borrowed from its connection's cache. Binding, stepping and reading
/// columns go through it; when it goes out of scope it is reset and handed back to the cache.
/// It must not outlive its `Db`.
class Stmt {
  public:
    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&&) = delete;
    Stmt(const Stmt&) = delete;
    ~Stmt();

    /// Bind by 1-based index. Bind failures are remembered and reported by the next step.
    Stmt& bind(int index, std::int64_t value);
    Stmt& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Stmt& bind(int index, double value);
    Stmt& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value)); }
    Stmt& bind(int index, std::string_view text);
    Stmt& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Stmt& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Stmt& bind(int index, std::span<const std::uint8_t> blob);
    Stmt& bind(int index, Null);
    template <typename T> Stmt& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, Null{});
    }

    /// Bind every argument in order, starting at parameter 1.
    template <typename... Args> Stmt& bind_all(const Args&... args) {
        int i = 0;
        (bind(++i, args), ...);
        return *this;
    }

    /// Step once: true when a row is ready, false when the statement is done.
    [[nodiscard]] Result<bool> step();
    /// Step to the end, ignoring rows.
    [[nodiscard]] Status run();

    [[nodiscard]] int parameter_count() const;
    [[nodiscard]] int column_count() const;
    [[nodiscard]] bool is_null(int column) const;
    [[nodiscard]] std::int64_t int64(int column) const;
    [[nodiscard]] double real(int column) const;
    [[nodiscard]] std::string text(int column) const;
    [[nodiscard]] std::optional<std::string> optional_text(int column) const;
    [[nodiscard]] std::vector<std::uint8_t> blob(int column) const;
    /// SQLite's storage class of the column in the current row (SQLITE_INTEGER, ...).
    [[nodiscard]] int column_type(int column) const;

    // Single-value queries: no bound parameters may be missing, the first row must exist
    // and column 0 must hold the expected type; anything else is a `Database` failure.
    [[nodiscard]] Result<std::int64_t> single_int();
    [[nodiscard]] Result<bool> single_bool();
    [[nodiscard]] Result<std::string> single_text();
    /// The first row's column 0 as text, or nothing when there is no row.
    [[nodiscard]] Result<std::optional<std::string>> optional_single_text();
    [[nodiscard]] Result<std::optional<std::int64_t>> optional_single_int();

  private:
    friend class Db;
    Stmt(Db* db, std::string sql, sqlite3_stmt* handle);
    [[nodiscard]] Status check_parameters_bound() const;
    Db* m_db;
    std::string m_sql;
    sqlite3_stmt* m_handle;
    int m_bind_error = 0;
    int m_bound = 0;
};

/// One SQLite connection with an LRU cache of prepared statements. Closing happens in the
/// destructor; statements taken from the cache must be returned (destroyed) before that.
class Db {
  public:
    /// Open `filename` with the given SQLite open flags; the cache starts with capacity 16.
    [[nodiscard]] static Result<Db> open(const std::string& filename, int flags);

    Db(Db&&) noexcept;
    Db& operator=(Db&&) noexcept;
    Db(const Db&) = delete;
    ~Db();

    /// Prepare through the statement cache (or take the cached statement for this text).
    [[nodiscard]] Result<Stmt> prepare(std::string_view sql);
    /// Run a text of one or more statements directly, outside the cache.
    [[nodiscard]] Status exec(std::string_view batch);

    void set_cache_capacity(std::size_t capacity);

    [[nodiscard]] std::int64_t last_insert_rowid() const;
    /// Rows changed by the most recent INSERT, UPDATE or DELETE.
    [[nodiscard]] std::int64_t changes() const;
    /// Rows changed on this connection since it opened (triggers included); it only grows, so
    /// an unchanged value means nothing was written in between.
    [[nodiscard]] std::int64_t total_changes() const;
    /// The main database was opened for reading only: SQLite falls back to that for a file
    /// the process may not write, and every write then fails.
    [[nodiscard]] bool is_read_only() const;
    /// A number no other connection of this process has had: with `total_changes` it tells
    /// whether data read earlier from "this" connection can still be trusted.
    [[nodiscard]] std::uint64_t serial() const;
    [[nodiscard]] bool in_transaction() const;
    /// The gate of this connection's commits, which another thread may hold and close.
    [[nodiscard]] std::shared_ptr<WriteGate> write_gate() const;
    /// `listener` runs for each commit of this connection that its gate lets through, on the
    /// committing thread and inside the commit, before it is final: it is to pass the word on
    /// (the commit is over by the time the word is read on the same thread), not to use the
    /// connection. A later call replaces it; an empty one ends the notices.
    void on_commit(std::function<void()> listener);

    [[nodiscard]] sqlite3* raw() const;

    // Convenience: prepare, bind the arguments, then run or read one value.
    template <typename... Args>
    [[nodiscard]] Status run(std::string_view sql, const Args&... args) {
        auto stmt = prepare(sql);
        if (!stmt)
            return std::unexpected(stmt.error());
        return stmt->bind_all(args...).run();
    }
    template <typename... Args>
    [[nodiscard]] Result<std::int64_t> query_int(std::string_view sql, const Args&... args) {
        auto stmt = prepare(sql);
        if (!stmt)
            return std::unexpected(stmt.error());
        return stmt->bind_all(args...).single_int();
    }
    template <typename... Args>
    [[nodiscard]] Result<bool> query_bool(std::string_view sql, const Args&... args) {
        auto stmt = prepare(sql);
        if (!stmt)
            return std::unexpected(stmt.error());
        return stmt->bind_all(args...).single_bool();
    }
    template <typename... Args>
    [[nodiscard]] Result<std::string> query_text(std::string_view sql, const Args&... args) {
        auto stmt = prepare(sql);
        if (!stmt)
            return std::unexpected(stmt.error());
        return stmt->bind_all(args...).single_text();
    }

  private:
    friend class Stmt;
    struct Impl;
    explicit Db(std::unique_ptr<Impl> impl);
    void give_back(std::string sql, sqlite3_stmt* handle);
    /// The error of a failed call that returned `rc`, as the store reports it.
    [[nodiscard]] AppError failure(int rc) const;
    /// SQLite's commit hook of every connection, over its `Impl`.
    static int refuse_commit(void* impl);
    friend class HeldCommitNotices;
    std::unique_ptr<Impl> m_impl;
};

/// Holds back the commit notices of a connection lent to another thread while the thread that
/// owns it keeps off: a notice read at once could send the owner back to the connection while
/// the borrower still works on it. One notice, if any commit was made, follows when the hold
/// ends, on the borrower's thread, which no longer uses the connection.
class HeldCommitNotices {
  public:
    explicit HeldCommitNotices(Db& db);
    HeldCommitNotices(const HeldCommitNotices&) = delete;
    HeldCommitNotices& operator=(const HeldCommitNotices&) = delete;
    ~HeldCommitNotices();

  private:
    Db& m_db;
};

/// A transaction begun with "BEGIN DEFERRED"; rolled back on destruction unless committed.
class Transaction {
  public:
    [[nodiscard]] static Result<Transaction> begin(Db& db);
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();

    [[nodiscard]] Status commit();
    [[nodiscard]] Db& db() { return *m_db; }

  private:
    explicit Transaction(Db* db) : m_db(db) {}
    Db* m_db;
    bool m_open = true;
};

/// A `Database` error with our own text (for failures detected by our layer, not SQLite).
[[nodiscard]] AppError misuse(std::string message);

/// `head` followed by `rows` copies of the parenthesized `row`, separated by commas: the text of
/// a statement that writes many rows at once ("INSERT ... VALUES" and "?, ?").
[[nodiscard]] std::string rows_sql(std::string_view head, std::string_view row, std::size_t rows);

/// Writes `count` rows with statements of at most `per_statement` rows each, in order:
/// `sql_for(rows)` gives the text of a statement of that many rows (see `rows_sql`), and
/// `bind(stmt, first, row)` binds the values of row `row` (counted over all `count`) from
/// parameter `first` on, `per_row` parameters a row. `per_statement * per_row` stays within
/// the 999 parameters any SQLite build allows.
template <typename SqlFor, typename Bind>
[[nodiscard]] Status write_rows(Db& db, std::size_t count, std::size_t per_statement, int per_row,
                                const SqlFor& sql_for, const Bind& bind) {
    for (std::size_t start = 0; start < count; start += per_statement) {
        const std::size_t rows = std::min(per_statement, count - start);
        auto stmt = db.prepare(sql_for(rows));
        if (!stmt)
            return std::unexpected(stmt.error());
        for (std::size_t i = 0; i < rows; ++i)
            bind(*stmt, 1 + per_row * static_cast<int>(i), start + i);
        if (auto ran = stmt->run(); !ran)
            return ran;
    }
    return {};
}

} // namespace norva::sql

// Propagate a failure: `NORVA_TRY(x, expr)` declares `x` as the value of a successful
// `expr`, and returns the error from the enclosing function otherwise.
#define NORVA_CONCAT_INNER(a, b) a##b
#define NORVA_CONCAT(a, b) NORVA_CONCAT_INNER(a, b)
#define NORVA_TRY(var, expr) NORVA_TRY_IMPL(NORVA_CONCAT(norva_try_, __LINE__), var, expr)
#define NORVA_TRY_IMPL(tmp, var, expr)                                                             \
    auto tmp = (expr);                                                                             \
    if (!tmp)                                                                                      \
        return std::unexpected(std::move(tmp).error());                                            \
    var = std::move(*tmp)
/// `NORVA_CHECK(expr)` returns the error of a failed `expr` (a Status or any Result).
#define NORVA_CHECK(expr)                                                                          \
    do {                                                                                           \
        auto norva_check_result = (expr);                                                          \
        if (!norva_check_result)                                                                   \
            return std::unexpected(std::move(norva_check_result).error());                         \
    } while (false)
