// Schema steps 16 to 21: the operational inventory and everything that keeps it in step with
// the servers — endpoints, businesses, typed links, history and responsibility data.
//
// These steps are fixed history: databases of every earlier version must reach exactly the
// same schema, so each text below is applied as it stands and never rewritten in place. Later
// changes go into new steps.

#include "db/schema_steps.hpp"

#include "base/text.hpp"
#include "db/schema_pending_services.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva {

namespace {

// Step 16: the operational inventory of services (kind 0) and domains (kind 1), the servers
// that host them and the relations between services.
constexpr std::string_view kStep16 = R"sql(
CREATE TABLE operational_inventory (
    id INTEGER PRIMARY KEY,
    kind INTEGER NOT NULL CHECK (kind IN (0, 1)),
    data TEXT NOT NULL CHECK (length(data) <= 32768),
    credentials BLOB,
    hidden INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1))
);
CREATE TABLE operational_hosts (
    inventory_id INTEGER NOT NULL REFERENCES operational_inventory(id) ON DELETE CASCADE,
    server_id INTEGER NOT NULL REFERENCES server_records(id),
    PRIMARY KEY (inventory_id, server_id)
);
CREATE INDEX operational_hosts_server ON operational_hosts(server_id);
CREATE TABLE operational_relations (
    id INTEGER PRIMARY KEY,
    source_id INTEGER NOT NULL REFERENCES operational_inventory(id) ON DELETE CASCADE,
    target_id INTEGER NOT NULL REFERENCES operational_inventory(id) ON DELETE CASCADE,
    kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 3),
    notes TEXT NOT NULL DEFAULT '' CHECK (length(notes) <= 2048),
    CHECK (source_id <> target_id),
    UNIQUE (source_id, target_id, kind)
);
)sql";

// Step 17: entries carry the date they were last confirmed as correct.
constexpr std::string_view kStep17 = R"sql(
ALTER TABLE operational_inventory ADD COLUMN verified_at TEXT;
)sql";

// Step 18: endpoints replace the plain port list as the server's access points. The `ports`
// text stays as their compatibility form. The triggers read it as JSON after removing the
// blanks ("22, 443" becomes [22,443]), so a malformed list written later fails loudly instead
// of losing endpoints; every writer stores the validated form. The existing servers are read
// more leniently (`read_legacy_ports`): an old file must never be locked out by its data.
constexpr std::string_view kStep18Table = R"sql(
CREATE TABLE server_endpoints (
    id INTEGER PRIMARY KEY,
    server_id INTEGER NOT NULL REFERENCES server_records(id) ON DELETE CASCADE,
    port INTEGER NOT NULL CHECK (port BETWEEN 1 AND 65535),
    transport TEXT NOT NULL DEFAULT 'Unspecified'
        CHECK (transport IN ('Unspecified', 'TCP', 'UDP')),
    protocol TEXT NOT NULL DEFAULT '' CHECK (length(protocol) <= 40),
    purpose TEXT NOT NULL DEFAULT '' CHECK (length(purpose) <= 240),
    UNIQUE (server_id, port, transport)
);
)sql";
constexpr std::string_view kStep18Triggers = R"sql(
CREATE TRIGGER server_endpoint_insert AFTER INSERT ON server_records
BEGIN
    INSERT INTO server_endpoints (server_id, port)
    SELECT NEW.id, CAST(p.value AS INTEGER)
    FROM json_each('[' || replace(NEW.ports, ' ', '') || ']') AS p
    ORDER BY p.key;
END;
CREATE TRIGGER server_endpoint_sync AFTER UPDATE OF ports ON server_records
BEGIN
    DELETE FROM server_endpoints
    WHERE server_id = NEW.id
      AND port NOT IN (SELECT CAST(p.value AS INTEGER)
                       FROM json_each('[' || replace(NEW.ports, ' ', '') || ']') AS p);
    INSERT INTO server_endpoints (server_id, port)
    SELECT NEW.id, CAST(p.value AS INTEGER)
    FROM json_each('[' || replace(NEW.ports, ' ', '') || ']') AS p
    WHERE NOT EXISTS (SELECT 1 FROM server_endpoints AS e
                      WHERE e.server_id = NEW.id AND e.port = CAST(p.value AS INTEGER))
    ORDER BY p.key;
END;
)sql";

// Step 20 guard: a database that already carries these changes without the version must not
// run them a second time (the ALTERs would fail and the data moves would double).
constexpr std::string_view kStep20Applied =
    "SELECT EXISTS (SELECT 1 FROM pragma_table_info('operational_inventory') "
    "WHERE name = 'created_at')";

// Step 20: businesses and typed links between every kind of resource, with a history of
// changes. Existing relations, hosts and domain parents become links, and every existing
// record gets a baseline history row so its history does not start out empty.
//
// The tables of step 20 that hold no moved data, and its triggers, are each created only when
// absent, so a database that the guard finds already migrated still gets whichever it lacks
// (step 21 puts triggers on `businesses`, and the stores read all three tables).
constexpr std::string_view kStep20BusinessTable = R"sql(
CREATE TABLE IF NOT EXISTS businesses (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 160),
    notes TEXT NOT NULL DEFAULT '' CHECK (length(notes) <= 2048),
    tags TEXT NOT NULL DEFAULT '' CHECK (length(tags) <= 2048),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS businesses_name_unique ON businesses(lower(trim(name)));
)sql";
constexpr std::string_view kStep20LinkTable = R"sql(
CREATE TABLE IF NOT EXISTS resource_links (
    id INTEGER PRIMARY KEY,
    source_type TEXT NOT NULL CHECK (source_type IN ('business', 'domain', 'service', 'server')),
    source_id INTEGER NOT NULL,
    target_type TEXT NOT NULL CHECK (target_type IN ('business', 'domain', 'service', 'server')),
    target_id INTEGER NOT NULL,
    relation_type TEXT NOT NULL CHECK (relation_type IN (
        'owns', 'contains', 'resolves_to', 'hosted_on', 'origin_on', 'depends_on',
        'replicates_to', 'fails_over_to', 'balances_to', 'related_to')),
    notes TEXT NOT NULL DEFAULT '' CHECK (length(notes) <= 2048),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    CHECK (source_type <> target_type OR source_id <> target_id),
    UNIQUE (source_type, source_id, target_type, target_id, relation_type)
);
CREATE INDEX IF NOT EXISTS resource_links_source_idx ON resource_links(source_type, source_id);
CREATE INDEX IF NOT EXISTS resource_links_target_idx ON resource_links(target_type, target_id);
)sql";
constexpr std::string_view kStep20HistoryTable = R"sql(
CREATE TABLE IF NOT EXISTS resource_history (
    id INTEGER PRIMARY KEY,
    resource_type TEXT NOT NULL
        CHECK (resource_type IN ('business', 'domain', 'service', 'server', 'link')),
    resource_id INTEGER NOT NULL,
    action TEXT NOT NULL CHECK (action IN (
        'created', 'updated', 'hidden', 'restored', 'verified', 'credential_updated',
        'linked', 'unlinked', 'baseline')),
    summary TEXT NOT NULL CHECK (length(summary) <= 512),
    occurred_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS resource_history_lookup
    ON resource_history(resource_type, resource_id, occurred_at DESC, id DESC);
)sql";

// Step 20's new inventory columns and domain parents.
constexpr std::string_view kStep20InventoryColumns = R"sql(
ALTER TABLE operational_inventory ADD COLUMN created_at TEXT NOT NULL DEFAULT '';
ALTER TABLE operational_inventory ADD COLUMN updated_at TEXT NOT NULL DEFAULT '';
ALTER TABLE operational_inventory ADD COLUMN imported_at TEXT;
ALTER TABLE operational_inventory ADD COLUMN last_hidden_at TEXT;
ALTER TABLE operational_inventory ADD COLUMN last_restored_at TEXT;
ALTER TABLE operational_inventory ADD COLUMN business_id INTEGER
    REFERENCES businesses(id) ON DELETE SET NULL;
ALTER TABLE operational_inventory ADD COLUMN parent_domain_id INTEGER
    REFERENCES operational_inventory(id) ON DELETE SET NULL;

UPDATE operational_inventory
SET parent_domain_id = (
    SELECT min(p.id) FROM operational_inventory AS p
    WHERE p.kind = 1
      AND p.id <> operational_inventory.id
      AND lower(json_extract(p.data, '$.name'))
          = lower(json_extract(operational_inventory.data, '$.parent')))
WHERE kind = 1 AND trim(coalesce(json_extract(data, '$.parent'), '')) <> '';

)sql";

// Step 20's data moves: existing relations, hosts and domain parents become links.
constexpr std::string_view kStep20LinkMoves = R"sql(
INSERT INTO resource_links
    (source_type, source_id, target_type, target_id, relation_type, notes, created_at, updated_at)
SELECT 'service', source_id, 'service', target_id,
       CASE kind WHEN 0 THEN 'depends_on' WHEN 1 THEN 'replicates_to'
                 WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END,
       notes, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP
FROM operational_relations
ORDER BY id;

INSERT OR IGNORE INTO resource_links
    (source_type, source_id, target_type, target_id, relation_type)
SELECT CASE i.kind WHEN 0 THEN 'service' ELSE 'domain' END, h.inventory_id,
       'server', h.server_id,
       CASE i.kind WHEN 0 THEN 'hosted_on' ELSE 'origin_on' END
FROM operational_hosts AS h JOIN operational_inventory AS i ON i.id = h.inventory_id
ORDER BY h.inventory_id, h.server_id;

INSERT OR IGNORE INTO resource_links
    (source_type, source_id, target_type, target_id, relation_type)
SELECT 'domain', parent_domain_id, 'domain', id, 'contains'
FROM operational_inventory
WHERE kind = 1 AND parent_domain_id IS NOT NULL
ORDER BY id;

INSERT OR IGNORE INTO resource_links
    (source_type, source_id, target_type, target_id, relation_type)
SELECT 'business', business_id, 'domain', id, 'owns'
FROM operational_inventory
WHERE kind = 1 AND business_id IS NOT NULL
ORDER BY id;

)sql";

// Step 20's baseline: every existing record starts its history with one row.
constexpr std::string_view kStep20Baseline = R"sql(
INSERT INTO resource_history (resource_type, resource_id, action, summary)
SELECT 'server', id, 'baseline', 'History tracking started for an existing server'
FROM server_records ORDER BY id;
INSERT INTO resource_history (resource_type, resource_id, action, summary)
SELECT 'domain', id, 'baseline', 'History tracking started for an existing domain'
FROM operational_inventory WHERE kind = 1 ORDER BY id;
INSERT INTO resource_history (resource_type, resource_id, action, summary)
SELECT 'service', id, 'baseline', 'History tracking started for an existing service'
FROM operational_inventory WHERE kind = 0 ORDER BY id;
INSERT INTO resource_history (resource_type, resource_id, action, summary, occurred_at)
SELECT 'server', id, 'hidden', 'Server was hidden before detailed history tracking began',
       archived_at
FROM server_records WHERE archived_at IS NOT NULL ORDER BY id;
)sql";

// Step 20 triggers: history of servers and their custom fields.
constexpr std::string_view kStep20ServerTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS server_history_created AFTER INSERT ON server_records
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES ('server', NEW.id, 'created', 'Server added');
END;
CREATE TRIGGER IF NOT EXISTS server_history_updated AFTER UPDATE ON server_records
WHEN NEW.name IS NOT OLD.name OR NEW.purpose IS NOT OLD.purpose OR NEW.tags IS NOT OLD.tags
  OR NEW.ip_address IS NOT OLD.ip_address OR NEW.ports IS NOT OLD.ports
  OR NEW.environment IS NOT OLD.environment OR NEW.status IS NOT OLD.status
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES ('server', NEW.id, 'updated', 'Server details updated');
END;
CREATE TRIGGER IF NOT EXISTS server_history_hidden AFTER UPDATE OF archived_at ON server_records
WHEN NEW.archived_at IS NOT OLD.archived_at AND NEW.archived_at IS NOT NULL
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary, occurred_at)
    VALUES ('server', NEW.id, 'hidden', 'Server hidden', NEW.archived_at);
END;
CREATE TRIGGER IF NOT EXISTS server_history_restored AFTER UPDATE OF archived_at ON server_records
WHEN NEW.archived_at IS NOT OLD.archived_at AND NEW.archived_at IS NULL
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES ('server', NEW.id, 'restored', 'Server restored');
END;
CREATE TRIGGER IF NOT EXISTS server_custom_history_insert AFTER INSERT ON server_custom_values
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES ('server', NEW.server_id, 'updated', 'Server custom field added');
END;
CREATE TRIGGER IF NOT EXISTS server_custom_history_update AFTER UPDATE ON server_custom_values
WHEN NEW.value IS NOT OLD.value
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES ('server', NEW.server_id, 'updated', 'Server custom field updated');
END;
)sql";

// Step 20 triggers: history of inventory entries and their time stamps. The stamps are
// written by an UPDATE that touches none of the watched columns, so it adds no history.
// A credential change is filed under the entry's own type, like every other entry event, so
// a domain's access-account change shows in that domain's history.
constexpr std::string_view kStep20InventoryTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS inventory_history_created AFTER INSERT ON operational_inventory
BEGIN
    UPDATE operational_inventory
    SET created_at = CURRENT_TIMESTAMP, updated_at = CURRENT_TIMESTAMP
    WHERE id = NEW.id;
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id, 'created',
            CASE NEW.kind WHEN 0 THEN 'Service added' ELSE 'Domain added' END);
END;
CREATE TRIGGER IF NOT EXISTS inventory_history_updated AFTER UPDATE ON operational_inventory
WHEN NEW.data IS NOT OLD.data OR NEW.business_id IS NOT OLD.business_id
  OR NEW.parent_domain_id IS NOT OLD.parent_domain_id
BEGIN
    UPDATE operational_inventory SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id, 'updated',
            CASE NEW.kind WHEN 0 THEN 'Service details updated'
                          ELSE 'Domain details updated' END);
END;
CREATE TRIGGER IF NOT EXISTS inventory_history_credentials
AFTER UPDATE OF credentials ON operational_inventory
WHEN NEW.credentials IS NOT OLD.credentials
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id,
            'credential_updated', 'Access account changed; secret values are not recorded');
END;
CREATE TRIGGER IF NOT EXISTS inventory_history_hidden AFTER UPDATE OF hidden ON operational_inventory
WHEN NEW.hidden <> OLD.hidden AND NEW.hidden = 1
BEGIN
    UPDATE operational_inventory SET last_hidden_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id, 'hidden',
            'Record hidden');
END;
CREATE TRIGGER IF NOT EXISTS inventory_history_restored
AFTER UPDATE OF hidden ON operational_inventory
WHEN NEW.hidden <> OLD.hidden AND NEW.hidden = 0
BEGIN
    UPDATE operational_inventory SET last_restored_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id, 'restored',
            'Record restored');
END;
)sql";

// Step 20 triggers: history of businesses.
constexpr std::string_view kStep20BusinessTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS business_history_created AFTER INSERT ON businesses
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES ('business', NEW.id, 'created', 'Business added');
END;
CREATE TRIGGER IF NOT EXISTS business_history_updated AFTER UPDATE ON businesses
WHEN NEW.name IS NOT OLD.name OR NEW.notes IS NOT OLD.notes OR NEW.tags IS NOT OLD.tags
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES ('business', NEW.id, 'updated', 'Business details updated');
END;
CREATE TRIGGER IF NOT EXISTS business_history_hidden AFTER UPDATE OF archived_at ON businesses
WHEN NEW.archived_at IS NOT OLD.archived_at AND NEW.archived_at IS NOT NULL
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary, occurred_at)
    VALUES ('business', NEW.id, 'hidden', 'Business hidden', NEW.archived_at);
END;
CREATE TRIGGER IF NOT EXISTS business_history_restored AFTER UPDATE OF archived_at ON businesses
WHEN NEW.archived_at IS NOT OLD.archived_at AND NEW.archived_at IS NULL
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES ('business', NEW.id, 'restored', 'Business restored');
END;
)sql";

// Step 20 triggers: link history, and the mirrors that turn service relations and host rows
// into links so the Relationships page sees the same facts as the inventory editor.
constexpr std::string_view kStep20LinkTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS resource_link_history_created AFTER INSERT ON resource_links
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (NEW.source_type, NEW.source_id, 'linked',
            'Relationship added: ' || NEW.relation_type);
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (NEW.target_type, NEW.target_id, 'linked',
            'Relationship added: ' || NEW.relation_type);
END;
CREATE TRIGGER IF NOT EXISTS resource_link_history_deleted AFTER DELETE ON resource_links
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (OLD.source_type, OLD.source_id, 'unlinked',
            'Relationship removed: ' || OLD.relation_type);
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (OLD.target_type, OLD.target_id, 'unlinked',
            'Relationship removed: ' || OLD.relation_type);
END;
CREATE TRIGGER IF NOT EXISTS resource_link_history_updated AFTER UPDATE ON resource_links
WHEN NEW.relation_type IS NOT OLD.relation_type OR NEW.notes IS NOT OLD.notes
BEGIN
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (NEW.source_type, NEW.source_id, 'linked',
            'Relationship updated: ' || NEW.relation_type);
    INSERT INTO resource_history (resource_type, resource_id, action, summary)
    VALUES (NEW.target_type, NEW.target_id, 'linked',
            'Relationship updated: ' || NEW.relation_type);
END;
CREATE TRIGGER IF NOT EXISTS operational_relation_link_insert
AFTER INSERT ON operational_relations
BEGIN
    INSERT INTO resource_links
        (source_type, source_id, target_type, target_id, relation_type, notes)
    VALUES ('service', NEW.source_id, 'service', NEW.target_id,
            CASE NEW.kind WHEN 0 THEN 'depends_on' WHEN 1 THEN 'replicates_to'
                          WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END,
            NEW.notes)
    ON CONFLICT (source_type, source_id, target_type, target_id, relation_type)
    DO UPDATE SET notes = excluded.notes;
END;
CREATE TRIGGER IF NOT EXISTS operational_relation_link_update
AFTER UPDATE ON operational_relations
BEGIN
    UPDATE resource_links
    SET notes = NEW.notes, updated_at = CURRENT_TIMESTAMP
    WHERE source_type = 'service' AND source_id = NEW.source_id
      AND target_type = 'service' AND target_id = NEW.target_id
      AND relation_type = CASE NEW.kind WHEN 0 THEN 'depends_on' WHEN 1 THEN 'replicates_to'
                                        WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END;
END;
CREATE TRIGGER IF NOT EXISTS operational_relation_link_delete
AFTER DELETE ON operational_relations
BEGIN
    DELETE FROM resource_links
    WHERE source_type = 'service' AND source_id = OLD.source_id
      AND target_type = 'service' AND target_id = OLD.target_id
      AND relation_type = CASE OLD.kind WHEN 0 THEN 'depends_on' WHEN 1 THEN 'replicates_to'
                                        WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END;
END;
CREATE TRIGGER IF NOT EXISTS host_link_insert AFTER INSERT ON operational_hosts
BEGIN
    INSERT OR IGNORE INTO resource_links
        (source_type, source_id, target_type, target_id, relation_type)
    SELECT CASE kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.inventory_id,
           'server', NEW.server_id,
           CASE kind WHEN 0 THEN 'hosted_on' ELSE 'origin_on' END
    FROM operational_inventory WHERE id = NEW.inventory_id;
END;
CREATE TRIGGER IF NOT EXISTS host_link_delete AFTER DELETE ON operational_hosts
BEGIN
    DELETE FROM resource_links
    WHERE source_type IN ('service', 'domain') AND source_id = OLD.inventory_id
      AND target_type = 'server' AND target_id = OLD.server_id
      AND relation_type IN ('hosted_on', 'origin_on');
END;
)sql";

// Step 21: responsibility data per resource, with a verification
// stamp that any change to the resource itself clears, so a stale confirmation never shows as
// current. Entries start with the verification date they already carry.
constexpr std::string_view kStep21 = R"sql(
CREATE TABLE IF NOT EXISTS asset_context (
    resource_type TEXT NOT NULL
        CHECK (resource_type IN ('business', 'server', 'service', 'domain')),
    resource_id INTEGER NOT NULL,
    data TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(data)),
    verified_at TEXT,
    verified_by TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (resource_type, resource_id)
);
INSERT OR IGNORE INTO asset_context (resource_type, resource_id, data, verified_at, verified_by)
SELECT CASE kind WHEN 0 THEN 'service' ELSE 'domain' END, id, '{}', verified_at, ''
FROM operational_inventory
ORDER BY id;

CREATE TRIGGER IF NOT EXISTS context_server_updated
AFTER UPDATE OF name, purpose, tags, ip_address, ports, environment, status ON server_records
WHEN NEW.name IS NOT OLD.name OR NEW.purpose IS NOT OLD.purpose OR NEW.tags IS NOT OLD.tags
  OR NEW.ip_address IS NOT OLD.ip_address OR NEW.ports IS NOT OLD.ports
  OR NEW.environment IS NOT OLD.environment OR NEW.status IS NOT OLD.status
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type = 'server' AND resource_id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS context_business_updated
AFTER UPDATE OF name, tags, notes ON businesses
WHEN NEW.name IS NOT OLD.name OR NEW.tags IS NOT OLD.tags OR NEW.notes IS NOT OLD.notes
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type = 'business' AND resource_id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS context_inventory_updated
AFTER UPDATE OF data ON operational_inventory
WHEN NEW.data IS NOT OLD.data
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type = CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END
      AND resource_id = NEW.id;
    UPDATE operational_inventory SET verified_at = NULL WHERE id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS context_host_added AFTER INSERT ON operational_hosts
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type IN ('service', 'domain') AND resource_id = NEW.inventory_id;
    UPDATE operational_inventory SET verified_at = NULL WHERE id = NEW.inventory_id;
END;
CREATE TRIGGER IF NOT EXISTS context_host_removed AFTER DELETE ON operational_hosts
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type IN ('service', 'domain') AND resource_id = OLD.inventory_id;
    UPDATE operational_inventory SET verified_at = NULL WHERE id = OLD.inventory_id;
END;
CREATE TRIGGER IF NOT EXISTS context_server_deleted AFTER DELETE ON server_records
BEGIN
    DELETE FROM asset_context WHERE resource_type = 'server' AND resource_id = OLD.id;
END;
CREATE TRIGGER IF NOT EXISTS context_business_deleted AFTER DELETE ON businesses
BEGIN
    DELETE FROM asset_context WHERE resource_type = 'business' AND resource_id = OLD.id;
END;
CREATE TRIGGER IF NOT EXISTS context_inventory_deleted AFTER DELETE ON operational_inventory
BEGIN
    DELETE FROM asset_context
    WHERE resource_type = CASE OLD.kind WHEN 0 THEN 'service' ELSE 'domain' END
      AND resource_id = OLD.id;
END;
)sql";

// Step 19: servers that predate the inventory get a pending service for each endpoint they
// already have. No SSH default here: only ports the server really lists become services.
Status resync_all_server_services(sql::Db& db) {
    std::vector<std::int64_t> ids;
    {
        NORVA_TRY(auto stmt, db.prepare("SELECT id FROM server_records ORDER BY id"));
        for (;;) {
            NORVA_TRY(bool row, stmt.step());
            if (!row)
                break;
            ids.push_back(stmt.int64(0));
        }
    }
    for (std::int64_t id : ids)
        NORVA_CHECK(schema::add_pending_services(db, id));
    return {};
}

/// The ports of a server as step 18 reads its old text: comma-separated pieces, each a port
/// as `schema::parse_legacy_port` reads it (blanks around it and leading zeros allowed), empty
/// pieces skipped, a repeated port taken once. Nothing when a piece is not a port: that server
/// keeps its text and gets no endpoints, and the file still opens.
std::optional<std::vector<std::uint16_t>> read_legacy_ports(std::string_view ports) {
    std::vector<std::uint16_t> out;
    for (const std::string& piece : text::split(ports, ',')) {
        if (text::is_blank(piece))
            continue;
        const auto port = schema::parse_legacy_port(piece);
        if (!port)
            return std::nullopt;
        if (std::ranges::find(out, *port) == out.end())
            out.push_back(*port);
    }
    return out;
}

Status run_step18(sql::Db& db) {
    NORVA_CHECK(db.exec(kStep18Table));
    std::vector<std::pair<std::int64_t, std::string>> servers;
    {
        NORVA_TRY(auto stmt, db.prepare("SELECT id, ports FROM server_records ORDER BY id"));
        for (;;) {
            NORVA_TRY(bool row, stmt.step());
            if (!row)
                break;
            servers.emplace_back(stmt.int64(0), stmt.text(1));
        }
    }
    for (const auto& [id, ports] : servers) {
        const auto listed = read_legacy_ports(ports);
        if (!listed)
            continue;
        for (std::uint16_t port : *listed)
            NORVA_CHECK(db.run("INSERT INTO server_endpoints (server_id, port) VALUES (?1, ?2)", id,
                               static_cast<std::int64_t>(port)));
    }
    return db.exec(kStep18Triggers);
}

/// Run the batches in order; the first failure ends the run.
Status exec_batches(sql::Db& db, std::initializer_list<std::string_view> batches) {
    for (std::string_view batch : batches)
        NORVA_CHECK(db.exec(batch));
    return {};
}

/// Step 20's tables and triggers, each created only when absent: on a database where step 20
/// ran in full this changes nothing.
Status complete_step20_objects(sql::Db& db) {
    return exec_batches(db, {kStep20BusinessTable, kStep20LinkTable, kStep20HistoryTable,
                             kStep20ServerTriggers, kStep20InventoryTriggers,
                             kStep20BusinessTriggers, kStep20LinkTriggers});
}

Status run_step20(sql::Db& db) {
    NORVA_TRY(bool applied, db.query_bool(kStep20Applied));
    if (!applied)
        NORVA_CHECK(
            exec_batches(db, {kStep20BusinessTable, kStep20InventoryColumns, kStep20LinkTable,
                              kStep20LinkMoves, kStep20HistoryTable, kStep20Baseline}));
    // The triggers come after the data moves, so the moved links write no history. On an
    // already migrated database no column is added and no data moved a second time; only what
    // is absent is created.
    return complete_step20_objects(db);
}

Status run_step21(sql::Db& db) {
    // A file that an earlier guard let through step 20 without its tables would otherwise
    // fail here for good: the context triggers need `businesses`.
    NORVA_CHECK(complete_step20_objects(db));
    return db.exec(kStep21);
}

} // namespace

Status run_operations_step(sql::Db& db, int step) {
    switch (step) {
    case 16:
        return db.exec(kStep16);
    case 17:
        return db.exec(kStep17);
    case 18:
        return run_step18(db);
    case 19:
        return resync_all_server_services(db);
    case 20:
        return run_step20(db);
    case 21:
        return run_step21(db);
    default:
        return fail(
            sql::misuse("schema step " + std::to_string(step) + " is not an operations step"));
    }
}

} // namespace norva
