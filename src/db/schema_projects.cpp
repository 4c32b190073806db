// Schema steps of the project model (1, 2, 6, 7) and the demo projects seeded into an empty
// store. The step texts are fixed: databases of every older version must reach the same schema.
#include "db/schema_steps.hpp"

#include <array>
#include <span>
#include <string_view>

namespace norva {

namespace {

// Step 1: the project model the workspace started with.
constexpr std::string_view kStep1 = R"sql(
CREATE TABLE projects (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(name)) BETWEEN 1 AND 120),
    description TEXT NOT NULL DEFAULT '',
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE TABLE assets (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('website', 'domain', 'certificate', 'server', 'service')),
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 240),
    detail TEXT NOT NULL DEFAULT '',
    status_detail TEXT NOT NULL DEFAULT '',
    environment TEXT NOT NULL DEFAULT '',
    health TEXT NOT NULL DEFAULT 'healthy' CHECK (health IN ('healthy', 'warning', 'critical')),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT,
    UNIQUE (project_id, kind, name)
);
CREATE INDEX assets_project_active_idx ON assets (project_id, archived_at, position);
CREATE TABLE tags (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(name)) BETWEEN 1 AND 48),
    color TEXT NOT NULL DEFAULT '#5575b7'
);
CREATE TABLE asset_tags (
    asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    tag_id INTEGER NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
    PRIMARY KEY (asset_id, tag_id)
);
CREATE TABLE relationships (
    id INTEGER PRIMARY KEY,
    source_asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    target_asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    kind TEXT NOT NULL
        CHECK (kind IN ('deploys_to', 'uses_domain', 'protected_by', 'depends_on', 'serves')),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    CHECK (source_asset_id <> target_asset_id),
    UNIQUE (source_asset_id, target_asset_id, kind)
);
CREATE INDEX relationships_source_idx ON relationships (source_asset_id);
CREATE INDEX relationships_target_idx ON relationships (target_asset_id);
)sql";

// Step 2: relationships became hideable.
constexpr std::string_view kStep2 = "ALTER TABLE relationships ADD COLUMN archived_at TEXT;";

// Step 6: project plans and the launch operations, with their option lists.
constexpr std::string_view kStep6 = R"sql(
CREATE TABLE project_plans (
    project_id INTEGER PRIMARY KEY REFERENCES projects(id) ON DELETE CASCADE,
    start_at TEXT NOT NULL DEFAULT '',
    priority TEXT NOT NULL DEFAULT 'P2',
    launch_at TEXT NOT NULL DEFAULT '',
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE operations (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 160),
    publish_at TEXT NOT NULL DEFAULT '',
    media TEXT NOT NULL DEFAULT '',
    channel TEXT NOT NULL DEFAULT '',
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE TABLE priority_options (
    id INTEGER PRIMARY KEY,
    label TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(label)) BETWEEN 1 AND 48),
    color TEXT NOT NULL DEFAULT '#126a57',
    position INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE media_options (
    id INTEGER PRIMARY KEY,
    label TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(label)) BETWEEN 1 AND 48),
    position INTEGER NOT NULL DEFAULT 0
);
INSERT INTO priority_options (label, color, position) VALUES
    ('P0', '#b64141', 0), ('P1', '#bf7b26', 1), ('P2', '#2563a6', 2), ('P3', '#126a57', 3);
INSERT INTO media_options (label, position) VALUES ('X', 0), ('TikTok', 1), ('Media', 2);
INSERT INTO project_plans (project_id, start_at, priority, launch_at)
SELECT id,
       CASE id WHEN 1 THEN 'Started 266 days ago' WHEN 2 THEN 'Started 244 days ago'
               WHEN 3 THEN 'Started 218 days ago' ELSE '' END,
       CASE id WHEN 1 THEN 'P1' WHEN 2 THEN 'P0' ELSE 'P2' END,
       CASE id WHEN 1 THEN 'Launch in 166 days' WHEN 2 THEN 'Launch in 192 days'
               WHEN 3 THEN 'Launch in 239 days' ELSE '' END
FROM projects ORDER BY id;
INSERT INTO operations (name, publish_at, media, channel, position) VALUES
    ('Launch campaign', 'Publish in 166 days', 'X', 'Product launch', 0),
    ('Creator update', 'Publish in 192 days', 'TikTok', 'Short video', 1),
    ('Press note', 'Publish in 208 days', 'Media', 'Announcement', 2);
)sql";

// Step 7: the settings table, starting with the text size.
constexpr std::string_view kStep7 = R"sql(
CREATE TABLE app_settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
INSERT INTO app_settings (key, value) VALUES ('font_size_step', '2');
)sql";

struct DemoProject {
    std::int64_t id;
    std::string_view name;
    std::string_view description;
};

constexpr std::array<DemoProject, 3> kDemoProjects{{
    {1, "Lumen Storefront", "Online store for the Lumen home lighting range."},
    {2, "Harbor Notes", "Shared notebooks for small teams, on the web and on phones."},
    {3, "Quill Payments", "Payment gateway for independent online sellers."},
}};

// Every demo resource runs in production.
constexpr std::string_view kProduction = "生产";

struct DemoAsset {
    std::int64_t project_id;
    std::string_view kind;
    std::string_view name;
    std::string_view detail;
    std::string_view status_detail;
    std::string_view health;
    std::int64_t position;
};

// The names are what step 2 selects its relationships by; keep both in step.
constexpr std::string_view kLumenSite = "shop.lumen.example";
constexpr std::string_view kLumenDomain = "lumen.example";
constexpr std::string_view kLumenCertificate = "*.lumen.example";
constexpr std::string_view kLumenServer = "lumen-web-01";
constexpr std::string_view kLumenApi = "lumen-orders-api";
constexpr std::string_view kLumenWorker = "lumen-queue-worker";
constexpr std::string_view kHarborApi = "harbor-sync-api";
constexpr std::string_view kHarborServer = "harbor-app-01";
constexpr std::string_view kQuillGateway = "quill-gateway";
constexpr std::string_view kQuillCertificate = "*.quillpay.example";
constexpr std::string_view kQuillServer = "quill-gw-01";

constexpr std::array<DemoAsset, 14> kDemoAssets{{
    {1, "website", kLumenSite, "云托管 · 标准套餐", "上次检查 5 分钟前，响应正常", "healthy", 0},
    {1, "domain", kLumenDomain, "注册商 NameHub · 年付", "明年 3 月续费", "healthy", 1},
    {1, "certificate", kLumenCertificate, "Let's Encrypt · 自动续期", "证书 12 天后到期", "warning",
     2},
    {1, "server", kLumenServer, "云服务器 · 4 核 8 GB", "CPU 负载 35%", "healthy", 3},
    {1, "service", kLumenApi, "容器服务 · 2 个实例", "上次部署 2 天前", "healthy", 4},
    {1, "service", kLumenWorker, "容器服务 · 1 个实例", "队列积压 1240 条", "critical", 5},
    {2, "website", "app.harbornotes.example", "静态托管 · 免费套餐", "上次检查 12 分钟前",
     "healthy", 0},
    {2, "domain", "harbornotes.example", "注册商 NameHub · 年付", "域名 20 天后到期", "warning", 1},
    {2, "server", kHarborServer, "云服务器 · 2 核 4 GB", "内存占用 61%", "healthy", 2},
    {2, "service", kHarborApi, "容器服务 · 3 个实例", "同步延迟低于 1 秒", "healthy", 3},
    {3, "domain", "quillpay.example", "注册商 DomainWorks · 两年付", "后年 8 月续费", "healthy", 0},
    {3, "certificate", kQuillCertificate, "DigiCert · 企业版", "证书 200 天后到期", "healthy", 1},
    {3, "server", kQuillServer, "专用服务器 · 8 核 32 GB", "CPU 负载 18%", "healthy", 2},
    {3, "service", kQuillGateway, "支付网关 · 双活部署", "过去 24 小时无错误", "healthy", 3},
}};

struct DemoRelationship {
    std::int64_t project_id;
    std::string_view source_kind;
    std::string_view source_name;
    std::string_view target_kind;
    std::string_view target_name;
    std::string_view kind;
};

constexpr std::array<DemoRelationship, 7> kDemoRelationshipsByName{{
    {1, "website", kLumenSite, "domain", kLumenDomain, "uses_domain"},
    {1, "website", kLumenSite, "certificate", kLumenCertificate, "protected_by"},
    {1, "service", kLumenApi, "server", kLumenServer, "deploys_to"},
    {1, "service", kLumenWorker, "service", kLumenApi, "depends_on"},
    {2, "service", kHarborApi, "server", kHarborServer, "deploys_to"},
    {3, "service", kQuillGateway, "certificate", kQuillCertificate, "protected_by"},
    {3, "service", kQuillGateway, "server", kQuillServer, "deploys_to"},
}};

Status insert_by_name(sql::Db& db, const DemoRelationship& r) {
    // Selected by project, kind and name, so a renamed or removed asset adds nothing and a
    // relationship never crosses projects.
    return db.run("INSERT OR IGNORE INTO relationships (source_asset_id, target_asset_id, kind) "
                  "SELECT s.id, t.id, ?6 FROM assets s, assets t "
                  "WHERE s.project_id = ?1 AND s.kind = ?2 AND s.name = ?3 "
                  "AND t.project_id = ?1 AND t.kind = ?4 AND t.name = ?5",
                  r.project_id, r.source_kind, r.source_name, r.target_kind, r.target_name, r.kind);
}

Status seed_demo_relationships(sql::Db& db) {
    const std::span<const DemoRelationship> all(kDemoRelationshipsByName);
    for (const auto& r : all.first(4))
        NORVA_CHECK(insert_by_name(db, r));
    // The second project's sites use its domains, whatever they are called.
    NORVA_CHECK(
        db.exec("INSERT OR IGNORE INTO relationships (source_asset_id, target_asset_id, kind) "
                "SELECT s.id, t.id, 'uses_domain' FROM assets s, assets t "
                "WHERE s.project_id = 2 AND s.kind = 'website' "
                "AND t.project_id = 2 AND t.kind = 'domain' ORDER BY s.id, t.id"));
    for (const auto& r : all.subspan(4))
        NORVA_CHECK(insert_by_name(db, r));
    return {};
}

} // namespace

Status seed_demo_projects(sql::Db& db) {
    for (const auto& p : kDemoProjects) {
        NORVA_CHECK(db.run("INSERT INTO projects (id, name, description, position) "
                           "VALUES (?1, ?2, ?3, ?4)",
                           p.id, p.name, p.description, p.id - 1));
    }
    for (const auto& a : kDemoAssets) {
        NORVA_CHECK(db.run("INSERT INTO assets (project_id, kind, name, detail, status_detail, "
                           "environment, health, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           a.project_id, a.kind, a.name, a.detail, a.status_detail, kProduction,
                           a.health, a.position));
    }
    return {};
}

Status run_project_step(sql::Db& db, int step) {
    switch (step) {
    case 1:
        return db.exec(kStep1);
    case 2:
        NORVA_CHECK(db.exec(kStep2));
        return seed_demo_relationships(db);
    case 6:
        return db.exec(kStep6);
    case 7:
        return db.exec(kStep7);
    default:
        return fail(sql::misuse("not a project schema step: " + std::to_string(step)));
    }
}

} // namespace norva
