#include "ui/relationships/relationships_controller.hpp"

#include "asset_context/asset_context.hpp"
#include "businesses/businesses.hpp"
#include "relationships/resource_history.hpp"
#include "relationships/resource_links.hpp"
#include "topology/business_table.hpp"
#include "topology/resource_keys.hpp"
#include "ui/common/page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/responsibility_records.hpp"
#include "ui/common/row_list_model.hpp"
#include "ui/inventory/inventory_models.hpp"
#include "ui/window/status_line.hpp"

#include <algorithm>
#include <array>

namespace norva::ui {
namespace {

const QString kBusinessSaved = QStringLiteral(
    "Business saved. Assign it in a domain or service, or add an Owns link in Connections.");
const QString kFilterLost =
    QStringLiteral("The chosen business is no longer active: the map shows all businesses again.");
const QString kSourceLost =
    QStringLiteral("The chosen source is no longer listed: choose the link's source again.");
const QString kTargetLost =
    QStringLiteral("The chosen target is no longer listed: choose the link's target again.");

QList<ui::ConnectionNode> window_nodes(const std::vector<ConnectionNodeData>& nodes) {
    QList<ui::ConnectionNode> out;
    out.reserve(static_cast<qsizetype>(nodes.size()));
    for (const ConnectionNodeData& node : nodes)
        out.append({.kind = to_qstring(node.kind),
                    .title = isolated_name(node.title),
                    .subtitle = to_qstring(node.subtitle),
                    .id = node.id,
                    .x = node.x,
                    .y = node.y});
    return out;
}

QList<ui::ConnectionEdge> window_edges(const std::vector<ConnectionEdgeData>& edges) {
    QList<ui::ConnectionEdge> out;
    out.reserve(static_cast<qsizetype>(edges.size()));
    for (const ConnectionEdgeData& edge : edges)
        out.append({.label = to_qstring(edge.label),
                    .description = to_qstring(edge.description),
                    .source_key = to_qstring(edge.source_key),
                    .target_key = to_qstring(edge.target_key),
                    .link_id = edge.link_id,
                    .source_lane_x = edge.route.source_lane_x,
                    .target_lane_x = edge.route.target_lane_x,
                    .corridor_y = edge.route.corridor_y,
                    .start_x = edge.route.start_x,
                    .start_y = edge.route.start_y,
                    .end_x = edge.route.end_x,
                    .end_y = edge.route.end_y,
                    .shown = edge.shown,
                    .target_on_right = edge.route.target_on_right,
                    .structural = edge.structural});
    return out;
}

/// A card's key for the map's keyed updates: its kind in the top bits, its id below. (Keys
/// that meet anyway, ids past 2^56, only cost the update its keys: the model is reset.)
qint64 card_key(const ui::ConnectionNode& node) {
    static const std::array<QLatin1String, 4> kKinds = {
        QLatin1String("business"), QLatin1String("domain"), QLatin1String("server"),
        QLatin1String("service")};
    const auto kind = std::ranges::find(kKinds, node.kind);
    return (static_cast<qint64>(kind - kKinds.begin()) << 56) | node.id;
}

QString resource_key(const std::string& type, std::int64_t id) {
    return to_qstring(format_resource_key(type, id));
}

/// The linkable resource whose key is `key`; nothing when none is listed under it (an empty
/// key included).
const LinkableResource* resource_of(const std::vector<LinkableResource>& resources,
                                    const QString& key) {
    const std::optional<ResourceRef> ref = parse_resource_key(to_utf8(key));
    if (!ref)
        return nullptr;
    const std::string type(resource_type_word(ref->type));
    const auto found = std::ranges::find_if(
        resources, [&](const LinkableResource& r) { return r.type == type && r.id == ref->id; });
    return found == resources.end() ? nullptr : &*found;
}

/// The choices of a list of labels beside the keys they stand for, in order.
QList<ui::ChoiceRow> keyed_choices(const std::vector<std::string>& labels,
                                   const std::vector<std::string>& keys) {
    QList<ui::ChoiceRow> out;
    out.reserve(static_cast<qsizetype>(labels.size()));
    for (std::size_t i = 0; i < labels.size() && i < keys.size(); ++i)
        out.append({.text = to_qstring(labels[i]), .key = to_qstring(keys[i]), .id = 0});
    return out;
}

QList<ui::ChoiceRow> resource_choices(const std::vector<std::string>& labels,
                                      const std::vector<LinkableResource>& resources) {
    std::vector<std::string> keys;
    keys.reserve(resources.size());
    for (const LinkableResource& r : resources)
        keys.push_back(format_resource_key(r.type, r.id));
    return keyed_choices(labels, keys);
}

QList<ui::ChoiceRow> locate_choices(const ConnectionsPage& page) {
    std::vector<std::string> keys;
    keys.reserve(page.nodes.size());
    for (const ConnectionNodeData& node : page.nodes)
        keys.push_back(format_resource_key(node.kind, node.id));
    return keyed_choices(page.node_labels, keys);
}

QList<ui::ChoiceRow> business_choices(const ConnectionsPage& page,
                                      const std::vector<LinkableBusiness>& businesses) {
    QList<ui::ChoiceRow> out;
    out.reserve(static_cast<qsizetype>(businesses.size()) + 1);
    // The first choice is "All businesses"; the names follow the businesses' order.
    for (std::size_t i = 0; i < page.business_filter_choices.size(); ++i)
        out.append({.text = to_qstring(page.business_filter_choices[i]),
                    .key = QString(),
                    .id = i == 0 || i > businesses.size() ? 0 : businesses[i - 1].id});
    return out;
}

} // namespace

RelationshipsController::RelationshipsController(ui::AppWindowState& window, Workspace& workspace,
                                                 Navigation& navigation, PageController& servers,
                                                 PageController& inventory, QObject* parent)
    : ui::RelationshipsArea(parent), m_window(window), m_workspace(workspace),
      m_navigation(navigation), m_servers(servers), m_inventory(inventory) {
    // Reads of another store are never reused.
    connect(&workspace, &Workspace::store_switched, this, [this] { m_cache.clear(); });
}

ConnectionsPageInput RelationshipsController::page_input() const {
    ConnectionsPageInput input;
    input.show_hidden_businesses = show_hidden_businesses();
    input.business_search = to_utf8(business_search());
    input.business_sort_key = business_sort();
    input.business_filter_id = m_filter_business;
    input.focus_key = m_view.focus;
    input.hidden_keys = join_key_list(m_view.hidden);
    input.collapsed_keys = join_key_list(m_view.collapsed);
    return input;
}

Result<const ConnectionsSources*> RelationshipsController::sources() {
    return m_cache.read(m_workspace.store(), show_hidden_businesses());
}

const ConnectionsMapBasis& RelationshipsController::map_basis(const ConnectionsSources& read) {
    if (!m_basis || m_basis_generation != m_cache.generation()) {
        m_basis.emplace(read);
        m_basis_generation = m_cache.generation();
    }
    return *m_basis;
}

QList<std::shared_ptr<const ui::GridRow>>
RelationshipsController::listed_business_rows(const ConnectionsSources& read,
                                              const ConnectionsPageInput& input) {
    if (!m_business_index || m_business_generation != m_cache.generation()) {
        m_business_index.emplace(read.table_businesses, read.contexts);
        m_business_window_rows = shared_rows(window_grid_rows(m_business_index->rows()));
        m_business_generation = m_cache.generation();
    }
    QList<std::shared_ptr<const ui::GridRow>> rows;
    for (const std::size_t place :
         m_business_index->list(input.business_search, input.business_sort_key))
        rows.append(m_business_window_rows.at(static_cast<qsizetype>(place)));
    return rows;
}

void RelationshipsController::report(const AppError& error) {
    say(status_message(error));
}

void RelationshipsController::say(const QString& outcome) {
    set_connections_message(outcome);
    emit connections_message_reported();
}

void RelationshipsController::install_map(const ConnectionsSources& read,
                                          const ConnectionsPage& page) {
    // Both lists come from the reads alone: a change of the map's choices leaves them as they
    // are, and 16,000 linkable resources are not compared again for a filter change.
    if (m_cache.generation() != m_choices_generation) {
        business_filter_choices()->update_by_key(business_choices(page, read.businesses),
                                                 &ui::ChoiceRow::update_key);
        link_resources()->update_by_key(
            resource_choices(map_basis(read).linkable_resource_labels, read.resources),
            &ui::ChoiceRow::update_key);
        m_choices_generation = m_cache.generation();
    }
    // Row by row: a card or route that stays keeps its delegate, so hiding one card of 200
    // builds none of the others again.
    connections_nodes()->update_by_key(window_nodes(page.nodes), card_key);
    connections_edges()->update_by_key(window_edges(page.edges), &ui::ConnectionEdge::link_id);
    connections_locate_choices()->update_by_key(locate_choices(page), &ui::ChoiceRow::update_key);
    set_connections_canvas_height(page.canvas_height);
    set_connections_focus_key(to_qstring(m_view.focus));
    set_connections_hidden_count(static_cast<int>(page.hidden_count));
    connections_restore_choices()->update_by_key(
        keyed_choices(page.restore_labels, page.restore_keys), &ui::ChoiceRow::update_key);
    // A chosen end that is no longer listed is never replaced by another resource: the
    // choice is emptied, so "Create link" asks for it again, and the message says why.
    QString lost;
    if (!link_source_key().isEmpty() && !resource_of(read.resources, link_source_key())) {
        set_link_source_key(QString());
        lost = kSourceLost;
    }
    if (!link_target_key().isEmpty() && !resource_of(read.resources, link_target_key())) {
        set_link_target_key(QString());
        lost = lost.isEmpty() ? kTargetLost : lost;
    }
    if (page.business_filter_lost) {
        // Never another business in its place: the filter falls back to all of them.
        m_filter_business = 0;
        lost = kFilterLost;
    }
    set_business_filter_id(m_filter_business);
    set_connections_map_summary(to_qstring(page.message));
    set_connections_message(lost.isEmpty() ? connections_map_summary() : lost);
    // Every rebuild is a new map, even one equal to the last: the page forgets its selection.
    set_connections_revision(connections_revision() + 1);
}

Status RelationshipsController::refresh() {
    NORVA_TRY(const ConnectionsSources* read, sources());
    const ConnectionsPageInput input = page_input();
    const ConnectionsPage page = build_connections_map(*read, map_basis(*read), input);
    business_rows()->update_shared_by_key(listed_business_rows(*read, input), &ui::GridRow::id);
    install_map(*read, page);
    return {};
}

bool RelationshipsController::refresh_or_report() {
    if (Status refreshed = refresh(); !refreshed) {
        report(refreshed.error());
        return false;
    }
    return true;
}

void RelationshipsController::rebuild_business_rows() {
    Result<const ConnectionsSources*> read = sources();
    if (!read) {
        report(read.error());
        return;
    }
    business_rows()->update_shared_by_key(listed_business_rows(**read, page_input()),
                                          &ui::GridRow::id);
}

void RelationshipsController::rebuild_map() {
    Result<const ConnectionsSources*> read = sources();
    if (!read) {
        report(read.error());
        return;
    }
    install_map(**read, build_connections_map(**read, map_basis(**read), page_input()));
}

void RelationshipsController::connections_refresh() {
    refresh_or_report();
}

void RelationshipsController::search_businesses(const QString& text) {
    set_business_search(text);
    rebuild_business_rows();
}

void RelationshipsController::sort_businesses(int key) {
    if (!is_business_sort_key(key))
        return;
    set_business_sort(key);
    rebuild_business_rows();
}

void RelationshipsController::choose_hidden_businesses(bool show) {
    set_show_hidden_businesses(show);
    open_business_details(0);
    set_business_details_open(false);
    refresh_or_report();
}

void RelationshipsController::new_business() {
    set_show_hidden_businesses(false);
    refresh_or_report();
    open_business_details(0);
    set_business_details_open(true);
}

void RelationshipsController::blank_business(std::int64_t id) {
    set_business_edit_id(id);
    set_business_name(QString());
    set_business_tags(QString());
    set_business_notes(QString());
    set_business_responsibility(ui::ResponsibilityRecord{});
}

Status RelationshipsController::load_business(std::int64_t id) {
    Store& store = m_workspace.store();
    NORVA_TRY(const BusinessTexts texts, query_business(store, id));
    set_business_name(to_qstring(texts.name));
    set_business_tags(to_qstring(texts.tags));
    set_business_notes(to_qstring(texts.notes));
    NORVA_TRY(const AssetContextRecord context, load_asset_context(store, "business", id));
    set_business_responsibility(responsibility_record_from_context(context));
    NORVA_TRY(const std::vector<HistoryEntry> history,
              list_resource_history(store, "business", id));
    if (!history.empty()) {
        const HistoryEntry& newest = history.front();
        set_connections_message(
            to_qstring(newest.occurred_at + " | " + newest.action + " | " + newest.summary));
    }
    return {};
}

void RelationshipsController::open_business_details(qint64 id) {
    blank_business(id);
    if (id == 0)
        return;
    set_business_details_open(true);
    if (Status loaded = load_business(id); !loaded) {
        // Nothing half-loaded stays: the panel shows empty fields under the failure.
        blank_business(id);
        report(loaded.error());
    }
}

void RelationshipsController::save_business() {
    const std::optional<norva::ResponsibilityRecord> context =
        responsibility_input_from_record(business_responsibility());
    Result<std::int64_t> saved =
        norva::save_business(m_workspace.store(), business_edit_id(), to_utf8(business_name()),
                             to_utf8(business_tags()), to_utf8(business_notes()), context);
    if (!saved) {
        report(saved.error());
        return;
    }
    blank_business(*saved);
    // The stored (trimmed) texts come back; should reading them fail, that is what the user
    // must see, not a saved message over empty fields.
    if (Status loaded = load_business(*saved); !loaded) {
        blank_business(*saved);
        report(loaded.error());
        return;
    }
    if (refresh_or_report())
        say(kBusinessSaved);
}

void RelationshipsController::archive_business() {
    const bool restoring = show_hidden_businesses();
    const Status changed = set_business_hidden(m_workspace.store(), restoring, business_edit_id());
    set_business_details_open(false);
    if (!changed) {
        report(changed.error());
        return;
    }
    const qint64 id = business_edit_id();
    set_business_edit_id(0);
    if (!refresh_or_report())
        return;
    // The last hidden one listed restored leaves an empty list with nothing more to do in it:
    // the table goes back to the active businesses, where the restored one now is.
    const bool last_hidden = restoring && business_rows()->count() == 0;
    if (last_hidden) {
        set_show_hidden_businesses(false);
        if (!refresh_or_report())
            return;
    }
    // The line held the business's latest history entry ("... | hidden | Business hidden"):
    // it now says what was done.
    say(restoring ? QStringLiteral("Business restored") : QStringLiteral("Business hidden"));
    if (last_hidden)
        emit restored_business_listed(id);
}

void RelationshipsController::choose_business_filter(qint64 business) {
    // An id that names no listed business is no business: the map shows all of them.
    m_filter_business = business > 0 ? business : 0;
    rebuild_map();
}

void RelationshipsController::view_action(int code, const QString& key) {
    if (apply_view_action(m_view, code, to_utf8(key)))
        rebuild_map();
}

void RelationshipsController::open_resource(const QString& kind, qint64 id) {
    // A card always has a kind and an id; without them nothing is selected.
    if (kind.isEmpty() || id < 1)
        return;
    if (kind == QLatin1String("business")) {
        m_navigation.navigate(ui::Page::Businesses);
        (void)open_record(ui::Page::Businesses, id);
        return;
    }
    if (kind == QLatin1String("domain") || kind == QLatin1String("service")) {
        const int page = kind == QLatin1String("domain") ? ui::Page::Domains : ui::Page::Services;
        m_navigation.navigate(page);
        // That page's controller opens its record panel when the entry could be opened.
        report_failure(m_window, m_inventory.open_record(page, id));
        return;
    }
    // The Servers page's controller moves there itself; a server that is gone is said here.
    if (Status opened = m_servers.open_record(ui::Page::Servers, id); !opened)
        report(opened.error());
}

void RelationshipsController::forget_link() {
    set_editing_link_id(0);
}

void RelationshipsController::add_link() {
    forget_link();
    set_link_notes(QString());
    set_link_editor_open(true);
}

void RelationshipsController::close_link_editor() {
    set_link_editor_open(false);
    forget_link();
}

void RelationshipsController::clear_link_form() {
    forget_link();
    set_link_source_key(QString());
    set_link_target_key(QString());
    set_link_relation(to_qstring(kLinkRelations.front()));
    set_link_notes(QString());
}

void RelationshipsController::fail_link_load(const AppError& error) {
    // Nothing of the link shown before stays: "Create link" would store its ends and notes
    // as a new link the user never asked for.
    clear_link_form();
    report(error);
}

void RelationshipsController::open_relationship_link(qint64 id) {
    set_link_editor_open(true);
    Result<const ConnectionsSources*> read = sources();
    if (!read) {
        fail_link_load(read.error());
        return;
    }
    Result<ResourceLink> link = load_resource_link(m_workspace.store(), id);
    if (!link) {
        fail_link_load(link.error());
        return;
    }
    const std::vector<LinkableResource>& resources = (*read)->resources;
    const QString source = resource_key(link->source_type, link->source_id);
    const QString target = resource_key(link->target_type, link->target_id);
    if (!resource_of(resources, source) || !resource_of(resources, target)) {
        fail_link_load(
            invalid(resource_of(resources, source) ? "Target is hidden" : "Source is hidden"));
        return;
    }
    const bool known = is_link_relation(link->relation_type);
    set_link_source_key(source);
    set_link_target_key(target);
    set_link_relation(
        to_qstring(known ? std::string_view(link->relation_type) : kLinkRelations.back()));
    set_link_notes(to_qstring(link->notes));
    set_editing_link_id(link->id);
}

void RelationshipsController::create_link() {
    Result<const ConnectionsSources*> read = sources();
    if (!read) {
        report(read.error());
        return;
    }
    // What is stored is what the boxes show: the resources under the chosen keys, never a
    // position in a list that may have changed since.
    const std::vector<LinkableResource>& resources = (*read)->resources;
    const LinkableResource* source = resource_of(resources, link_source_key());
    if (!source) {
        report(invalid("Choose a source resource"));
        return;
    }
    const LinkableResource* target = resource_of(resources, link_target_key());
    if (!target) {
        report(invalid("Choose a target resource"));
        return;
    }
    const std::string relation = to_utf8(link_relation());
    if (!is_link_relation(relation)) {
        report(invalid("Choose a relationship type"));
        return;
    }
    // Copies: the save changes the store, and the next read replaces what `read` points at.
    const LinkableResource from = *source;
    const LinkableResource to = *target;
    Result<std::int64_t> saved =
        save_resource_link(m_workspace.store(), editing_link_id(), from.type, from.id, to.type,
                           to.id, relation, to_utf8(link_notes()));
    if (!saved) {
        report(saved.error());
        return;
    }
    forget_link();
    set_link_notes(QString());
    // Said in the status line, as every outcome is: the editor itself shows no change.
    if (refresh_or_report()) {
        std::string words = relation;
        std::replace(words.begin(), words.end(), '_', ' ');
        say(QStringLiteral("Link saved: %1 %2 %3.")
                .arg(isolated_name(to_qstring(from.title)), to_qstring(words),
                     isolated_name(to_qstring(to.title))));
    }
}

void RelationshipsController::delete_link() {
    if (Status deleted = delete_resource_link(m_workspace.store(), editing_link_id()); !deleted) {
        report(deleted.error());
        return;
    }
    forget_link();
    if (refresh_or_report())
        say(QStringLiteral("Link removed."));
}

void RelationshipsController::enter_page(int) {
    close_link_editor();
    refresh_or_report();
}

Status RelationshipsController::open_record(int, std::int64_t id) {
    set_show_hidden_businesses(false);
    set_business_edit_id(0);
    refresh_or_report();
    open_business_details(id);
    return {};
}

void RelationshipsController::read_ahead() {
    (void)m_cache.read_ahead(m_workspace.store());
}

void RelationshipsController::workspace_switched() {
    m_cache.clear();
    m_view = {};
    // Another store starts unsearched and unfiltered, as it starts on its active businesses.
    m_filter_business = 0;
    set_business_search(QString());
    set_show_hidden_businesses(false);
    set_business_details_open(false);
    blank_business(0);
    set_link_editor_open(false);
    clear_link_form();
    refresh_or_report();
}

} // namespace norva::ui
