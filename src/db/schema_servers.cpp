// Schema steps of servers, custom columns, work items, sites and the managed choice lists
// (3 to 5 and 8 to 15), with the data each step moves. The texts are fixed: databases of every
// older version must reach the same schema.
#include "db/schema_steps.hpp"
#include "db/settings.hpp"

#include <string_view>

namespace norva {

namespace {

// Step 3: the servers list.
constexpr std::string_view kStep3 = R"sql(
CREATE TABLE server_records (
    id INTEGER PRIMARY KEY,
    purpose TEXT NOT NULL CHECK (length(trim(purpose)) BETWEEN 1 AND 240),
    ip_address TEXT NOT NULL CHECK (length(trim(ip_address)) BETWEEN 2 AND 45),
    ports TEXT NOT NULL CHECK (length(trim(ports)) BETWEEN 1 AND 320),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE INDEX server_records_active_idx ON server_records (archived_at, position, id);
)sql";

// Step 4: servers gained tags; until then the purpose was what users filtered by.
constexpr std::string_view kStep4 = R"sql(
ALTER TABLE server_records ADD COLUMN tags TEXT NOT NULL DEFAULT '';
UPDATE server_records SET tags = purpose WHERE trim(tags) = '';
)sql";

// Step 5: user-defined server columns.
constexpr std::string_view kStep5 = R"sql(
CREATE TABLE server_custom_columns (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(name)) BETWEEN 1 AND 64),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE server_custom_values (
    server_id INTEGER NOT NULL REFERENCES server_records(id) ON DELETE CASCADE,
    column_id INTEGER NOT NULL REFERENCES server_custom_columns(id) ON DELETE CASCADE,
    value TEXT NOT NULL DEFAULT '' CHECK (length(value) <= 2048),
    PRIMARY KEY (server_id, column_id)
);
CREATE INDEX server_custom_values_column_idx ON server_custom_values (column_id, server_id);
)sql";

// Step 8: operations were replaced by work items; every live operation is carried over as a
// planned launch with one checklist item. Texts longer than the new columns allow are cut at
// their limit rather than leaving a database that can never be opened again.
constexpr std::string_view kStep8 = R"sql(
CREATE TABLE work_items (
    id INTEGER PRIMARY KEY,
    title TEXT NOT NULL CHECK (length(trim(title)) BETWEEN 1 AND 200),
    kind TEXT NOT NULL CHECK (kind IN ('change', 'task', 'renewal', 'incident', 'migration',
                                       'launch', 'maintenance')),
    status TEXT NOT NULL DEFAULT 'inbox' CHECK (status IN ('inbox', 'planned', 'ready',
                                       'in_progress', 'blocked', 'done', 'cancelled')),
    priority TEXT NOT NULL DEFAULT 'P2' CHECK (length(trim(priority)) BETWEEN 1 AND 48),
    owner TEXT NOT NULL DEFAULT '' CHECK (length(owner) <= 160),
    start_at TEXT NOT NULL DEFAULT '' CHECK (length(start_at) <= 80),
    due_at TEXT NOT NULL DEFAULT '' CHECK (length(due_at) <= 80),
    notes TEXT NOT NULL DEFAULT '' CHECK (length(notes) <= 4000),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE INDEX work_items_active_idx ON work_items (archived_at, status, position, id);
CREATE TABLE checklist_items (
    id INTEGER PRIMARY KEY,
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    title TEXT NOT NULL CHECK (length(trim(title)) BETWEEN 1 AND 240),
    completed INTEGER NOT NULL DEFAULT 0 CHECK (completed IN (0, 1)),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX checklist_items_work_idx ON checklist_items (work_item_id, position, id);
INSERT INTO work_items (title, kind, status, priority, due_at, notes, position)
SELECT name, 'launch', 'planned', 'P2', substr(publish_at, 1, 80),
       substr(CASE
           WHEN trim(channel) <> '' AND trim(media) <> ''
               THEN 'Channel: ' || channel || ' · ' || 'Media: ' || media
           WHEN trim(channel) <> '' THEN 'Channel: ' || channel
           WHEN trim(media) <> '' THEN 'Media: ' || media
           ELSE ''
       END, 1, 4000),
       position
FROM operations WHERE archived_at IS NULL ORDER BY position, id;
INSERT INTO checklist_items (work_item_id, title, position)
SELECT id, 'Confirm the work scope', 0 FROM work_items ORDER BY id;
)sql";

// Step 9: work items scoped to projects and servers.
constexpr std::string_view kStep9 = R"sql(
CREATE TABLE work_item_projects (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    PRIMARY KEY (work_item_id, project_id)
);
CREATE INDEX work_item_projects_project_idx ON work_item_projects (project_id, work_item_id);
CREATE TABLE work_item_servers (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    server_id INTEGER NOT NULL REFERENCES server_records(id) ON DELETE CASCADE,
    PRIMARY KEY (work_item_id, server_id)
);
CREATE INDEX work_item_servers_server_idx ON work_item_servers (server_id, work_item_id);
)sql";

// Step 10: work items scoped to single resources.
constexpr std::string_view kStep10 = R"sql(
CREATE TABLE work_item_assets (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    PRIMARY KEY (work_item_id, asset_id)
);
CREATE INDEX work_item_assets_asset_idx ON work_item_assets (asset_id, work_item_id);
)sql";

// Step 11: impact suggestions the user chose to leave out.
constexpr std::string_view kStep11 = R"sql(
CREATE TABLE work_item_impact_reviews (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    decision TEXT NOT NULL CHECK (decision IN ('excluded')),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (work_item_id, asset_id)
);
CREATE INDEX work_item_impact_reviews_asset_idx ON work_item_impact_reviews (asset_id, work_item_id);
)sql";

// Step 12: scoped resources remember whether they were picked directly or added from a review.
constexpr std::string_view kStep12 = R"sql(
ALTER TABLE work_item_assets ADD COLUMN origin TEXT NOT NULL DEFAULT 'direct'
    CHECK (origin IN ('direct', 'manual'));
)sql";

// Step 13: the sites (bookmarks) list.
constexpr std::string_view kStep13 = R"sql(
CREATE TABLE sites (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 160),
    url TEXT NOT NULL CHECK (length(trim(url)) BETWEEN 8 AND 2048),
    environment TEXT NOT NULL DEFAULT 'production' CHECK (length(trim(environment)) BETWEEN 1 AND 64),
    status TEXT NOT NULL DEFAULT 'active' CHECK (length(trim(status)) BETWEEN 1 AND 64),
    purpose TEXT NOT NULL DEFAULT '' CHECK (length(purpose) <= 1024),
    tags TEXT NOT NULL DEFAULT '' CHECK (length(tags) <= 2048),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE INDEX sites_active_idx ON sites (archived_at, position, id);
CREATE INDEX sites_name_idx ON sites (name COLLATE NOCASE, id);
)sql";

// Step 14: name, environment and status became fixed server columns; users had kept them as
// custom columns, whose values move over (and whose columns go). The right-hand sides of one
// UPDATE all see the row as it was, so the name falls back on the purpose before it changes.
// A custom purpose longer than the column allows is cut at 240 characters rather than making
// the step fail for good.
constexpr std::string_view kStep14 = R"sql(
ALTER TABLE server_records ADD COLUMN name TEXT NOT NULL DEFAULT '';
ALTER TABLE server_records ADD COLUMN environment TEXT NOT NULL DEFAULT 'production';
ALTER TABLE server_records ADD COLUMN status TEXT NOT NULL DEFAULT 'active';
WITH custom (server_id, field, value) AS (
    SELECT v.server_id, lower(c.name), trim(v.value)
    FROM server_custom_values v JOIN server_custom_columns c ON c.id = v.column_id
    WHERE lower(c.name) IN ('name', 'environment', 'status', 'purpose')
)
UPDATE server_records SET
    name = coalesce(
        (SELECT nullif(value, '') FROM custom
         WHERE custom.server_id = server_records.id AND field = 'name'),
        nullif(trim(purpose), ''),
        ip_address),
    environment = coalesce(
        (SELECT nullif(value, '') FROM custom
         WHERE custom.server_id = server_records.id AND field = 'environment'),
        'production'),
    status = coalesce(
        (SELECT nullif(value, '') FROM custom
         WHERE custom.server_id = server_records.id AND field = 'status'),
        'active'),
    purpose = coalesce(
        (SELECT nullif(trim(substr(value, 1, 240)), '') FROM custom
         WHERE custom.server_id = server_records.id AND field = 'purpose'),
        purpose);
DELETE FROM server_custom_values WHERE column_id IN (
    SELECT id FROM server_custom_columns
    WHERE lower(name) IN ('name', 'environment', 'status', 'purpose'));
DELETE FROM server_custom_columns WHERE lower(name) IN ('name', 'environment', 'status', 'purpose');
)sql";

// Step 15: environments and statuses became managed choice lists (seeded with the defaults
// and with every label already in use), tags got a managed list, custom columns got types,
// defaults and hiding, and the preferences got their stored defaults.
constexpr std::string_view kStep15 = R"sql(
CREATE TABLE resource_options (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('environment', 'status')),
    label TEXT NOT NULL COLLATE NOCASE CHECK (length(trim(label)) BETWEEN 1 AND 64),
    semantic TEXT NOT NULL DEFAULT 'neutral'
        CHECK (semantic IN ('healthy', 'attention', 'inactive', 'planned', 'neutral')),
    color TEXT NOT NULL DEFAULT 'slate'
        CHECK (color IN ('green', 'amber', 'red', 'blue', 'purple', 'cyan', 'slate')),
    position INTEGER NOT NULL DEFAULT 0,
    is_default INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),
    hidden_at TEXT,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE (kind, label)
);
CREATE UNIQUE INDEX resource_options_one_default_idx ON resource_options (kind)
    WHERE is_default = 1 AND hidden_at IS NULL;
INSERT INTO resource_options (kind, label, semantic, color, position, is_default) VALUES
    ('environment', 'Production', 'neutral', 'purple', 0, 1),
    ('environment', 'Staging', 'planned', 'amber', 1, 0),
    ('environment', 'Development', 'planned', 'blue', 2, 0),
    ('environment', 'Test', 'neutral', 'cyan', 3, 0),
    ('environment', 'Local', 'neutral', 'slate', 4, 0),
    ('status', 'Active', 'healthy', 'green', 0, 1),
    ('status', 'Maintenance', 'attention', 'amber', 1, 0),
    ('status', 'Attention', 'attention', 'red', 2, 0),
    ('status', 'Offline', 'inactive', 'slate', 3, 0),
    ('status', 'Planned', 'planned', 'blue', 4, 0),
    ('status', 'Retired', 'inactive', 'slate', 5, 0);
INSERT OR IGNORE INTO resource_options (kind, label, semantic, color, position, is_default)
SELECT 'environment', value, 'neutral', 'slate',
       100 + row_number() OVER (ORDER BY lower(value), value), 0
FROM (SELECT trim(environment) AS value FROM server_records WHERE trim(environment) <> ''
      UNION
      SELECT trim(environment) FROM sites WHERE trim(environment) <> '')
ORDER BY lower(value), value;
INSERT OR IGNORE INTO resource_options (kind, label, semantic, color, position, is_default)
SELECT 'status', value, 'neutral', 'slate',
       100 + row_number() OVER (ORDER BY lower(value), value), 0
FROM (SELECT trim(status) AS value FROM server_records WHERE trim(status) <> ''
      UNION
      SELECT trim(status) FROM sites WHERE trim(status) <> '')
ORDER BY lower(value), value;
CREATE TABLE managed_tags (
    id INTEGER PRIMARY KEY,
    label TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(label)) BETWEEN 1 AND 64),
    color TEXT NOT NULL DEFAULT 'slate'
        CHECK (color IN ('green', 'amber', 'red', 'blue', 'purple', 'cyan', 'slate')),
    position INTEGER NOT NULL DEFAULT 0,
    hidden_at TEXT,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
INSERT INTO managed_tags (label, color, position) VALUES
    ('production', 'purple', 0), ('customer-facing', 'blue', 1), ('database', 'cyan', 2),
    ('internal', 'slate', 3), ('needs-attention', 'red', 4);
ALTER TABLE server_custom_columns ADD COLUMN value_type TEXT NOT NULL DEFAULT 'text'
    CHECK (value_type IN ('text', 'number', 'date', 'url', 'boolean'));
ALTER TABLE server_custom_columns ADD COLUMN default_value TEXT NOT NULL DEFAULT ''
    CHECK (length(default_value) <= 2048);
ALTER TABLE server_custom_columns ADD COLUMN hidden_at TEXT;
INSERT OR IGNORE INTO app_settings (key, value) VALUES
    ('theme_index', '0'),
    ('table_density', '1'),
    ('show_cell_tooltips', '1'),
    ('fit_columns_on_open', '0'),
    ('server_default_sort', '0'),
    ('site_default_sort', '0'),
    ('server_visible_columns', '[true,true,true,true,true,true,true]'),
    ('server_default_ports', '22, 443'),
    ('server_default_tags', ''),
    ('site_default_tags', ''),
    ('import_duplicate_policy', '0'),
    ('backup_retention', '7');
)sql";

} // namespace

Status run_server_step(sql::Db& db, int step) {
    switch (step) {
    case 3:
        return db.exec(kStep3);
    case 4:
        return db.exec(kStep4);
    case 5:
        return db.exec(kStep5);
    case 8:
        return db.exec(kStep8);
    case 9:
        return db.exec(kStep9);
    case 10:
        return db.exec(kStep10);
    case 11:
        return db.exec(kStep11);
    case 12:
        return db.exec(kStep12);
    case 13:
        return db.exec(kStep13);
    case 14:
        // The saved widths are keyed by column position, so they move before the columns do.
        NORVA_CHECK(migrate_column_widths(db));
        return db.exec(kStep14);
    case 15:
        return db.exec(kStep15);
    default:
        return fail(sql::misuse("not a server schema step: " + std::to_string(step)));
    }
}

} // namespace norva
