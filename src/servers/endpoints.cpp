/*
 * Checks, stores, lists and deletes a server's endpoints, and keeps the `ports` text in
 * `server_records` in step with them. Saving and deleting follow one path: open a transaction,
 * check against the stored rows, write, call `recompute_server_ports`, then commit. A refusal or
 * failed statement returns before the commit, so the endpoint rows and the text derived from them
 * change together or not at all. Input checks that need no database run before the transaction is
 * opened.
 */
#include "servers/endpoints.hpp"

#include "base/text.hpp"
#include "base/validation_error.hpp"

#include <cstddef>

namespace norva {

namespace {

constexpr std::string_view kPortMessage = "Port must be a number from 1 to 65535.";
constexpr std::string_view kFieldsMessage =
    "Choose a transport; protocol is limited to 40 characters and purpose to 240.";
constexpr std::string_view kDuplicateMessage =
    "This port and transport already exist. Edit that entry or choose another transport.";
constexpr std::string_view kEditedGoneMessage =
    "Endpoint no longer exists. Reopen Ports and try again.";
// The 32 is written out here, so it has to change together with `kMaxEndpointsPerServer`.
constexpr std::string_view kTooManyMessage = "Use at most 32 endpoints per server.";
constexpr std::string_view kLastEndpointMessage = "Keep at least one port for this server.";
constexpr std::string_view kDeletedGoneMessage = "Endpoint no longer exists.";

// Both limits are also spelled out in `kFieldsMessage`; change them together.
constexpr std::size_t kProtocolMax = 40;
constexpr std::size_t kPurposeMax = 240;

// The match is exact: "tcp" or " TCP" is refused. The accepted text is stored as passed, so this
// check is what limits the column to these three spellings on a save.
bool is_transport(std::string_view transport) {
    return transport == "TCP" || transport == "UDP" || transport == "Unspecified";
}

Result<std::int64_t> count_endpoints(sql::Db& db, std::int64_t server_id) {
    return db.query_int("SELECT count(*) FROM server_endpoints WHERE server_id = ?1", server_id);
}

} // namespace

std::optional<std::uint16_t> parse_port_text(std::string_view text) {
    // `digits` is a view into this string, so the string has to live as long as the parsing does.
    const std::string trimmed = text::trim(text);
    std::string_view digits = trimmed;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    // Catches blank input and a lone "+", which would otherwise skip the loop.
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // `value` is at most 65535 before this step, so the result is at most 655359 and cannot
        // overflow 32 bits.
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Leading zeros keep the value small, so stopping early only refuses real overflows.
        if (value > 65535)
            return std::nullopt;
    }
    // Reached by "0" and "000", which pass the digit check but name no usable port.
    if (value == 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

Result<std::vector<Endpoint>> list_endpoints(Store& store, std::int64_t server_id) {
    NORVA_TRY(auto stmt, store.db().prepare(
                             "SELECT id, port, transport, protocol, purpose FROM server_endpoints "
                             "WHERE server_id = ?1 ORDER BY port, transport, id"));
    stmt.bind_all(server_id);
    std::vector<Endpoint> endpoints;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        endpoints.push_back(Endpoint{stmt.int64(0), static_cast<std::uint16_t>(stmt.int64(1)),
                                     stmt.text(2), stmt.text(3), stmt.text(4)});
    }
    return endpoints;
}

Status save_endpoint(Store& store, std::int64_t server_id, std::int64_t endpoint_id,
                     std::string_view port_text, std::string_view transport,
                     std::string_view protocol, std::string_view purpose) {
    // Each refusal names the field it is about ("port", "transport", "protocol", "purpose"),
    // so the form can mark that field.
    const auto port = parse_port_text(port_text);
    // The checks stop at the first failure, so a form with several bad fields hears only about the
    // earliest one in this order.
    if (!port)
        return fail(invalid_field(std::string(kPortMessage), "port"));
    // The limits apply to the texts as typed; only what is stored is trimmed.
    if (!is_transport(transport))
        return fail(invalid_field(std::string(kFieldsMessage), "transport"));
    if (text::char_count(protocol) > kProtocolMax || text::has_control(protocol))
        return fail(invalid_field(std::string(kFieldsMessage), "protocol"));
    if (text::char_count(purpose) > kPurposeMax || text::has_control(purpose))
        return fail(invalid_field(std::string(kFieldsMessage), "purpose"));
    // Each shows on one line in the Ports list: one that changes the text direction would
    // show as another.
    if (text::has_direction_control(protocol))
        return fail(invalid_field(direction_control_message("Protocol"), "protocol"));
    if (text::has_direction_control(purpose))
        return fail(invalid_field(direction_control_message("Purpose"), "purpose"));

    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));

    // Leaving out the row's own id lets an edit keep its port and transport. "Unspecified" counts
    // as a transport of its own here, so 443 TCP and 443 Unspecified can stand side by side.
    NORVA_TRY(const bool duplicate,
              db.query_bool("SELECT EXISTS (SELECT 1 FROM server_endpoints WHERE server_id = ?1 "
                            "AND port = ?2 AND transport = ?3 AND id <> ?4)",
                            server_id, static_cast<std::int64_t>(*port), transport, endpoint_id));
    if (duplicate)
        return fail(invalid_field(std::string(kDuplicateMessage), "port"));

    const std::string stored_protocol = text::trim(protocol);
    const std::string stored_purpose = text::trim(purpose);
    if (endpoint_id != 0) {
        // Matching on `server_id` as well means an id that belongs to another server changes no
        // row and is reported as gone.
        NORVA_CHECK(db.run("UPDATE server_endpoints SET port = ?1, transport = ?2, protocol = ?3, "
                           "purpose = ?4 WHERE id = ?5 AND server_id = ?6",
                           static_cast<std::int64_t>(*port), transport, stored_protocol,
                           stored_purpose, endpoint_id, server_id));
        // Read this before `recompute_server_ports` runs its own UPDATE, which would replace the
        // count. SQLite counts matched rows, so saving unchanged values is not taken for a missing
        // endpoint.
        if (db.changes() == 0)
            return fail(invalid(std::string(kEditedGoneMessage)));
    } else {
        NORVA_TRY(const std::int64_t count, count_endpoints(db, server_id));
        // The count is taken before the insert: at 31 the new row becomes the 32nd, at 32 it is
        // refused. Edits skip this, as they add no row.
        if (count >= kMaxEndpointsPerServer)
            return fail(invalid(std::string(kTooManyMessage)));
        NORVA_CHECK(db.run("INSERT INTO server_endpoints (server_id, port, transport, protocol, "
                           "purpose) VALUES (?1, ?2, ?3, ?4, ?5)",
                           server_id, static_cast<std::int64_t>(*port), transport, stored_protocol,
                           stored_purpose));
    }

    // Has to follow the write, since the text is rebuilt from the rows as they now stand.
    NORVA_CHECK(recompute_server_ports(db, server_id));
    return tx.commit();
}

Status delete_endpoint(Store& store, std::int64_t server_id, std::int64_t endpoint_id) {
    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));

    // Endpoints are counted, not distinct ports: of a TCP and a UDP endpoint on one port
    // either may go, and the port stays listed.
    NORVA_TRY(const std::int64_t count, count_endpoints(db, server_id));
    // This comes before the id is looked at, so with one endpoint left even an unknown id gets the
    // last-endpoint message.
    if (count <= 1)
        return fail(invalid(std::string(kLastEndpointMessage)));

    NORVA_CHECK(db.run("DELETE FROM server_endpoints WHERE id = ?1 AND server_id = ?2", endpoint_id,
                       server_id));
    if (db.changes() == 0)
        return fail(invalid(std::string(kDeletedGoneMessage)));

    NORVA_CHECK(recompute_server_ports(db, server_id));
    return tx.commit();
}

Status recompute_server_ports(sql::Db& db, std::int64_t server_id) {
    // Joined here rather than with group_concat, whose order SQLite does not promise.
    std::vector<std::string> ports;
    {
        // Ports sort as numbers and repeat only once: 8080 TCP, 53 TCP and 53 UDP give "53, 8080".
        // A server without endpoints gets an empty text.
        NORVA_TRY(auto stmt, db.prepare("SELECT DISTINCT port FROM server_endpoints "
                                        "WHERE server_id = ?1 ORDER BY port"));
        stmt.bind_all(server_id);
        for (;;) {
            NORVA_TRY(const bool row, stmt.step());
            if (!row)
                break;
            ports.push_back(std::to_string(stmt.int64(0)));
        }
    }
    // The rewrite fires the endpoint sync trigger, which finds the list already in step.
    return db.run("UPDATE server_records SET ports = ?1, updated_at = CURRENT_TIMESTAMP "
                  "WHERE id = ?2",
                  text::join(ports, ", "), server_id);
}

} // namespace norva
