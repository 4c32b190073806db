// Schema step 23: the tables' checks of a value against a list of words are written as a chain
// of comparisons, which accept and refuse exactly the same values.
//
// SQLite evaluates `word IN ('a', 'b', 'c')` by building a temporary index of the list the
// first time a statement meets it, and a trigger's statement is met afresh every time the
// trigger fires: each history row a trigger wrote built two such indexes. A chain of `=` needs
// none. The rows, ids, indexes, triggers and foreign keys stay as they are: only the text
// SQLite compiles the checks from changes, so no table is copied.

#include "db/schema_steps.hpp"

#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva {

namespace {

/// Lists of this many words or fewer are compared one by one by SQLite already.
constexpr std::size_t kWordsSqliteComparesItself = 2;

void skip_blanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
}

bool take(std::string_view text, std::size_t& at, std::string_view word) {
    if (text.substr(at, word.size()) != word)
        return false;
    at += word.size();
    return true;
}

/// A column name at `at`, or nothing.
std::optional<std::string_view> take_name(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[at])) != 0 || text[at] == '_'))
        ++at;
    if (at == start || std::isdigit(static_cast<unsigned char>(text[start])) != 0)
        return std::nullopt;
    return text.substr(start, at - start);
}

/// A quoted SQL text literal at `at`, quotes included, or nothing.
std::optional<std::string_view> take_literal(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    if (!take(text, at, "'"))
        return std::nullopt;
    for (;;) {
        const std::size_t quote = text.find('\'', at);
        if (quote == std::string_view::npos)
            return std::nullopt;
        at = quote + 1;
        if (!take(text, at, "'")) // '' is a quote inside the literal
            return text.substr(start, at - start);
    }
}

/// The check written from `at` on, when it is `CHECK (column IN ('word', ...))` with more
/// words than SQLite compares one by one: the position just past it and the chain that
/// replaces it.
std::optional<std::pair<std::size_t, std::string>> rewrite_check(std::string_view text,
                                                                 std::size_t at) {
    if (!take(text, at, "CHECK"))
        return std::nullopt;
    skip_blanks(text, at);
    if (!take(text, at, "("))
        return std::nullopt;
    skip_blanks(text, at);
    const std::optional<std::string_view> column = take_name(text, at);
    if (!column)
        return std::nullopt;
    skip_blanks(text, at);
    if (!take(text, at, "IN"))
        return std::nullopt;
    skip_blanks(text, at);
    if (!take(text, at, "("))
        return std::nullopt;
    std::vector<std::string_view> words;
    for (;;) {
        skip_blanks(text, at);
        const std::optional<std::string_view> word = take_literal(text, at);
        if (!word)
            return std::nullopt;
        words.push_back(*word);
        skip_blanks(text, at);
        if (take(text, at, ")"))
            break;
        if (!take(text, at, ","))
            return std::nullopt;
    }
    skip_blanks(text, at);
    if (!take(text, at, ")") || words.size() <= kWordsSqliteComparesItself)
        return std::nullopt;
    std::string chain = "CHECK (";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            chain += " OR ";
        chain.append(*column).append(" = ").append(words[i]);
    }
    chain += ")";
    return std::pair{at, std::move(chain)};
}

/// `create` with every check of a value against a list of words written as a chain of `=`.
/// Text inside literals never starts a check: a literal is copied whole.
std::string with_chained_checks(std::string_view create) {
    std::string out;
    out.reserve(create.size() + create.size() / 2);
    std::size_t at = 0;
    while (at < create.size()) {
        if (create[at] == '\'') {
            std::size_t end = at;
            const std::optional<std::string_view> literal = take_literal(create, end);
            if (!literal) {
                out.append(create.substr(at));
                break;
            }
            out.append(*literal);
            at = end;
            continue;
        }
        const bool word_starts =
            at == 0 || (std::isalnum(static_cast<unsigned char>(create[at - 1])) == 0 &&
                        create[at - 1] != '_');
        if (auto check = word_starts ? rewrite_check(create, at) : std::nullopt) {
            out += check->second;
            at = check->first;
            continue;
        }
        out += create[at++];
    }
    return out;
}

/// Rewrites the stored definitions of the tables. SQLite allows this for a change that keeps
/// what every stored row means and how it is laid out, as a check written otherwise does; the
/// schema's version moves on so that every connection compiles its statements again. Where the
/// library refuses to let its definitions be edited, the checks stay as they were (slower,
/// never wrong).
Status chain_list_checks(sql::Db& db) {
    std::vector<std::pair<std::string, std::string>> changed;
    {
        NORVA_TRY(auto tables,
                  db.prepare("SELECT name, sql FROM sqlite_schema WHERE type = 'table' "
                             "AND sql IS NOT NULL ORDER BY name"));
        for (;;) {
            NORVA_TRY(const bool row, tables.step());
            if (!row)
                break;
            const std::string create = tables.text(1);
            std::string chained = with_chained_checks(create);
            if (chained != create)
                changed.emplace_back(tables.text(0), std::move(chained));
        }
    }
    if (changed.empty())
        return {};
    NORVA_TRY(const std::int64_t schema_version, db.query_int("PRAGMA schema_version"));
    NORVA_CHECK(db.exec("PRAGMA writable_schema = ON"));
    NORVA_TRY(const std::int64_t writable, db.query_int("PRAGMA writable_schema"));
    if (writable == 0)
        return {};
    Status written;
    for (const auto& [name, chained] : changed) {
        written = db.run("UPDATE sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2",
                         chained, name);
        if (!written)
            break;
    }
    // The version is our own number, never input.
    if (written)
        written = db.exec("PRAGMA schema_version = " + std::to_string(schema_version + 1));
    // Reads the definitions again, so the statements after this one see the new checks.
    const Status reset = db.exec("PRAGMA writable_schema = RESET");
    NORVA_CHECK(written);
    return reset;
}

} // namespace

Status run_constraint_step(sql::Db& db, int step) {
    if (step == 23)
        return chain_list_checks(db);
    return fail(sql::misuse("not a constraint schema step: " + std::to_string(step)));
}

} // namespace norva
