/*
 * Checks how inventory entries become a page: which rows a tab, search or server filter lists, and
 * what text each row shows. The first group builds pages from data made by hand, so a case can
 * include hosts that no longer exist or twin names without a database. The later groups write to a
 * real store, read it through the page cache, and check when the cache reads again. The save cases
 * run one path: load, save, apply the save to the cache, then compare with a fresh cache loaded
 * from the same store.
 */
#include "tables/inventory_page.hpp"

#include "base/json_records.hpp"
#include "inventory/service_relations.hpp"
#include "platform/credential_protection.hpp"
#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace norva {
namespace {

HostServer server(std::int64_t id, std::string name, std::string ip) {
    return HostServer{id, std::move(name), std::move(ip)};
}

// Each entry gets the same timestamp, so tests cannot tell entries apart by it. An entry made
// without hosts has an empty host list.
InventoryEntry entry(std::int64_t id, std::int32_t kind, std::string name,
                     std::vector<std::int64_t> hosts = {}) {
    InventoryEntry e;
    e.id = id;
    e.kind = kind;
    e.details.name = std::move(name);
    e.host_server_ids = std::move(hosts);
    e.updated_at = "2026-01-01 10:00:00";
    return e;
}

/// Loaded data built by hand: two active servers, one hidden, and a mix of entries.
class InventoryPageBuild : public ::testing::Test {
  protected:
    // Tests reach into these entries by position: entries[0] is web and entries[1] is API, so
    // reordering the list changes what they edit. Kind 0 is a service and kind 1 a domain.
    void SetUp() override {
        m_data.active_servers = {server(1, "alpha", "10.0.0.1"), server(2, "beta", "10.0.0.2")};
        m_data.hidden_servers = {server(3, "gamma", "10.0.0.3")};
        // The three host ids give the three forms of host text: 1 is active, 3 is hidden, and 9 is
        // in neither server list, so it reads "Missing server".
        InventoryEntry web = entry(40, 0, "web", {1, 3, 9});
        web.details.ports = "443";
        web.details.protocol = "HTTPS";
        web.details.notes = "front door";
        web.details.pending_confirmation = true;
        InventoryEntry api = entry(30, 0, "API", {2});
        api.details.notes = "Internal";
        InventoryEntry old = entry(20, 0, "old", {1});
        old.hidden = true;
        InventoryEntry zone = entry(10, 1, "example.com");
        zone.details.registrar = "Gandi";
        InventoryEntry archived_zone = entry(5, 1, "example.org");
        archived_zone.hidden = true;
        m_data.entries = {web, api, old, zone, archived_zone};
    }

    // Titles come from the details, which keep the order of the entries even when a sort key
    // reorders the rows. The expected lists can therefore be written in entry order.
    std::vector<std::string> titles(const InventoryPageView& view) {
        std::vector<std::string> t;
        for (const auto& row : view.details)
            t.push_back(row.title);
        return t;
    }

    InventoryPageData m_data;
    InventoryPageInput m_input;
};

TEST_F(InventoryPageBuild, TabAndHiddenSwitchChooseTheRows) {
    EXPECT_EQ(titles(build_inventory_page(m_data, m_input)),
              (std::vector<std::string>{"web", "API"}));
    // The untouched input lists services, so the domain tab has to be asked for.
    m_input.tab_kind = 1;
    EXPECT_EQ(titles(build_inventory_page(m_data, m_input)),
              (std::vector<std::string>{"example.com"}));
    // The switch replaces the visible entries with the hidden ones; it does not add to them. On
    // the domain tab only example.org is left, and example.com goes.
    m_input.show_hidden = true;
    EXPECT_EQ(titles(build_inventory_page(m_data, m_input)),
              (std::vector<std::string>{"example.org"}));
}

// The search looks in what the user sees: the values, a service's state, the hosts and the
// responsibility facts; never the stored record's field names or its literals.
TEST_F(InventoryPageBuild, SearchCoversRecordHostsAndContext) {
    struct Case {
        const char* search;
        std::vector<std::string> titles;
    };
    AssetContextRecord record;
    record.context.owner = "Ana Ops";
    // Contexts are keyed by a kind word and an entry id, so this record belongs to API. It is what
    // lets "ana ops" find that entry, since the owner is not in the entry itself.
    m_data.contexts[{"service", 30}] = record;
    // A search of blanks filters nothing. "needs verif" finds only API because web is pending and
    // shows "Pending confirmation" instead. Matching ignores case and accepts part of a text.
    const std::vector<Case> cases = {
        {"   ", {"web", "API"}},
        {"INTERNAL", {"API"}},
        {"10.0.0.2", {"API"}},
        {"gamma [hidden]", {"web"}},
        {"missing server", {"web"}},
        {"ana ops", {"API"}},
        {"nothing like it", {}},
        {"front door", {"web"}},
        {"https", {"web"}},
        {"pending", {"web"}},
        {"confirmation", {"web"}},
        {"needs verif", {"API"}},
        // Field names and the stored form's literals and punctuation.
        {"name", {}},
        {"notes", {}},
        {"registrar", {}},
        {"pending_confirmation", {}},
        {"false", {}},
        {"true", {}},
        {"\":\"", {}},
        {"{", {}},
    };
    for (const Case& c : cases) {
        m_input.search = c.search;
        EXPECT_EQ(titles(build_inventory_page(m_data, m_input)), c.titles) << c.search;
    }
}

// The widths follow the rows listed: a search that drops the entry with the widest cells
// narrows the columns, counted from the entries prepared once.
TEST_F(InventoryPageBuild, WidthsAreThoseOfTheListedRows) {
    m_data.entries[0].details.notes = "front door";
    // Only web gets the long protocol, so a search for "api", which drops web, has to give other
    // widths than the full list.
    m_data.entries[0].details.protocol = "HTTPS over a long winded tunnel";
    const std::vector<PreparedInventoryEntry> prepared = prepare_inventory_entries(m_data);
    // The four searches list both entries, web alone, API alone and nothing, so the widths of an
    // empty listing are checked too.
    for (const char* search : {"", "web", "api", "nothing like it"}) {
        m_input.search = search;
        const InventoryListing listing = build_inventory_listing(m_data, prepared, m_input);
        EXPECT_EQ(listing.widths, inventory_column_widths(listing_rows(prepared, listing), false))
            << search;
    }
    // Guards the loop above: if widths never changed with the rows, both sides there could agree
    // without proving anything.
    m_input.search = "api";
    EXPECT_NE(build_inventory_listing(m_data, prepared, m_input).widths,
              build_inventory_listing(m_data, prepared, InventoryPageInput{}).widths);
}

TEST_F(InventoryPageBuild, RowsAndDetailsDescribeTheEntry) {
    m_input.service_sort_key = 0; // by name, ascending
    const InventoryPageView view = build_inventory_page(m_data, m_input);
    ASSERT_EQ(view.rows.size(), 2u);
    // Sorting by name puts API (30) before web (40) in the rows, while details[0] below is still
    // web. Row and detail positions must not be mixed up under a sort.
    EXPECT_EQ(view.rows[0].id, 30);
    // The hosts follow the entry's own id order, 1, 3, 9, joined by commas. Empty values keep
    // their cell, so the state stays at index 5.
    EXPECT_EQ(view.rows[1].cells,
              (std::vector<std::string>{"web", "alpha (10.0.0.1), gamma [hidden], Missing server",
                                        "443", "HTTPS", "", "Pending confirmation", ""}));
    EXPECT_EQ(view.rows[0].cells[5], "Needs verification");

    const InventoryDetailRow& web = view.details[0];
    EXPECT_EQ(web.servers, (std::vector<std::string>{"alpha \u00B7 10.0.0.1", "gamma [hidden]",
                                                     "Missing server"}));
    // Four parts are joined and empty ones keep their separators: "Port 443", "HTTPS", then two
    // empty parts, which leaves the trailing bars.
    EXPECT_EQ(web.subtitle, "Port 443  |  HTTPS  |    |  ");
    // No context record exists for web here, so the contact and the check fall back to their "Not"
    // texts and only the notes come from the entry.
    EXPECT_EQ(web.detail, "Contact: Not recorded | Not checked | front door");
    EXPECT_EQ(web.verification, "Pending confirmation - review service settings");
    EXPECT_TRUE(web.pending);
    // API is not pending and has no check date, which gives the due text rather than the pending
    // one.
    EXPECT_EQ(view.details[1].verification, "Not verified \u00B7 due");
    EXPECT_FALSE(view.details[1].checked);
    EXPECT_EQ(view.widths[0], 18.0f);
}

TEST_F(InventoryPageBuild, CheckedEntriesShowTheirDates) {
    // The entry and its responsibility record each carry their own check. Here the entry is not
    // due but the record is, so the two texts show which source each is built from.
    m_data.entries[1].review_due = false;
    m_data.entries[1].verified_at = "2026-01-02";
    AssetContextRecord record;
    record.verified_at = "2026-01-02 09:00:00";
    record.verified_by = "Ana";
    record.review_due = true;
    m_data.contexts[{"service", 30}] = record;
    const InventoryPageView view = build_inventory_page(m_data, m_input);
    // This text comes from the entry's date alone, without the time or the name that the record
    // holds.
    EXPECT_EQ(view.details[1].verification, "Last checked 2026-01-02");
    EXPECT_EQ(view.details[1].detail,
              "Contact: Not recorded | Review due; last checked 2026-01-02 09:00:00 by Ana | "
              "Internal");
    EXPECT_TRUE(view.details[1].checked);

    // A domain's subtitle has three parts, and only the registrar in the middle is filled, so both
    // separators remain around it.
    m_input.tab_kind = 1;
    EXPECT_EQ(build_inventory_page(m_data, m_input).details[0].subtitle,
              "  \u00B7  Gandi  \u00B7  ");
}

TEST_F(InventoryPageBuild, ServerFilterAndItsChip) {
    // Server 3 is hidden. The filter still finds web through its host ids, but the label looks for
    // the name among the active servers and falls back to "Selected server".
    m_input.server_filter = 3;
    InventoryPageView view = build_inventory_page(m_data, m_input);
    EXPECT_EQ(titles(view), (std::vector<std::string>{"web"}));
    EXPECT_EQ(view.server_filter_label, "Selected server");
    m_input.server_filter = 2;
    view = build_inventory_page(m_data, m_input);
    EXPECT_EQ(view.server_filter_label, "beta");
    // With no entry open the choices are the two active servers, and the selected mark follows the
    // filter, so beta is marked and alpha is not.
    ASSERT_TRUE(view.server_choices);
    ASSERT_EQ(view.server_choices->size(), 2u);
    EXPECT_FALSE((*view.server_choices)[0].selected);
    EXPECT_TRUE((*view.server_choices)[1].selected);
    // Zero means no filter.
    m_input.server_filter = 0;
    EXPECT_EQ(build_inventory_page(m_data, m_input).server_filter_label, "All servers");
}

// The chip over a filtered list names the server as the lists do: with its address beside a
// name another active server bears, plain where a hidden namesake is the only other one.
TEST_F(InventoryPageBuild, TheServerFilterTellsTwinServersApart) {
    // The new name differs from "beta" only in case, so names are compared without regard to case.
    // The second alpha goes to the hidden list and must not make the first one a twin.
    m_data.active_servers.push_back(server(4, "Beta", "10.0.0.4"));
    m_data.hidden_servers.push_back(server(5, "alpha", "10.0.0.5"));
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {2, "beta · 10.0.0.2"}, {4, "Beta · 10.0.0.4"}, {1, "alpha"}};
    for (const auto& [id, label] : cases) {
        m_input.server_filter = id;
        EXPECT_EQ(build_inventory_page(m_data, m_input).server_filter_label, label) << id;
    }
}

// An import names a server's SSH service after the server, so twin servers make twin services:
// a relation's target shows the service's own address beside a shared name, else its first
// active host's; a service on a hidden host alone has neither and keeps its name.
TEST_F(InventoryPageBuild, RelationTargetsTellTwinServicesApart) {
    // The hidden server comes first in the host list, so the label has to pass over 3 and take the
    // address of 1, 10.0.0.1.
    InventoryEntry on_alpha = entry(60, 0, "web-01 - SSH", {3, 1});
    InventoryEntry own_address = entry(61, 0, "web-01 - SSH", {2});
    // The service's own address wins over that of its host, 10.0.0.2.
    own_address.details.address = "ssh.example.com";
    InventoryEntry hidden_host = entry(62, 0, "WEB-01 - SSH ", {3});
    // Inserted at the front, so their labels come before API, which keeps its plain name because
    // no other service shares it.
    m_data.entries.insert(m_data.entries.begin(), {on_alpha, own_address, hidden_host});
    m_input.open_id = 40;
    EXPECT_EQ(
        build_inventory_page(m_data, m_input).service_labels,
        (std::vector<std::string>{"web-01 - SSH \u00B7 10.0.0.1",
                                  "web-01 - SSH \u00B7 ssh.example.com", "WEB-01 - SSH ", "API"}));
}

TEST_F(InventoryPageBuild, PickerFollowsTheOpenEntry) {
    // Filter and open entry disagree on purpose: web is hosted on 1 and 3, the filter says 2. The
    // marks must follow the open entry.
    m_input.open_id = 40;
    m_input.server_filter = 2;
    InventoryPageView view = build_inventory_page(m_data, m_input);
    ASSERT_TRUE(view.server_choices);
    // The hidden server is offered because it already hosts web, and it carries the hidden tag.
    // Host 9 has no server record and gives no choice.
    EXPECT_EQ(*view.server_choices,
              (std::vector<InventoryChoice>{{"alpha (10.0.0.1)", 1, true},
                                            {"beta (10.0.0.2)", 2, false},
                                            {"gamma (10.0.0.3) [hidden]", 3, true}}));
    // The open entry cannot relate to itself and the hidden service "old" is not offered, which
    // leaves API.
    EXPECT_EQ(view.service_choices, (std::vector<InventoryChoice>{{"API", 30, false}}));
    EXPECT_EQ(view.service_labels, (std::vector<std::string>{"API"}));

    // A caller that already holds the choices says so, and the view then leaves them unset rather
    // than empty.
    m_input.server_choices_filled = true;
    EXPECT_FALSE(build_inventory_page(m_data, m_input).server_choices);
}

TEST_F(InventoryPageBuild, AQueryIsLowerCasedAsTheSearchedTextIs) {
    // The sigma ends a word in the middle of this name but ends the whole query, and both places
    // must lower to the same letter for the match to work.
    m_data.entries = {entry(1, 0, "ΟΔΟΣ gate"), entry(2, 0, "İstanbul")};
    struct Case {
        const char* search;
        std::vector<std::string> titles;
    };
    // A final capital sigma lowers to the final form in both; a dotted capital I to "i" with
    // a combining dot above.
    const std::vector<Case> cases = {
        {"ΟΔΟΣ", {"ΟΔΟΣ gate"}},
        {"οδος", {"ΟΔΟΣ gate"}},
        {"İSTANBUL", {"İstanbul"}},
    };
    for (const Case& c : cases) {
        m_input.search = c.search;
        EXPECT_EQ(titles(build_inventory_page(m_data, m_input)), c.titles) << c.search;
    }
}

class InventoryPageRefresh : public test::InventoryFixture {};

TEST_F(InventoryPageRefresh, ReadsTheStoreAndTheOpenEntrysRelations) {
    const std::int64_t host = add_server("alpha", "10.0.0.1");
    const std::int64_t web = add_service("web", {host});
    const std::int64_t db_service = add_service("db", {host});
    ASSERT_TRUE(add_service_relation(store(), web, db_service, 0, "reads"));
    // The same input goes to the load and to the build: the load needs the open id to read that
    // entry's relations.
    InventoryPageInput input;
    input.open_id = web;
    auto data = load_inventory_page(store(), input);
    ASSERT_TRUE(data) << test::refusal_text(data.error());
    const std::optional<InventoryPageView> view = build_inventory_page(*data, input);
    EXPECT_EQ(view->rows.size(), 2u);
    ASSERT_EQ(view->relations.size(), 1u);
    EXPECT_EQ(view->relations[0].title, "web \u2192 depends on \u2192 db");
    // Both services run on alpha, so this holds whichever of them is listed first.
    EXPECT_EQ(view->details[0].servers, (std::vector<std::string>{"alpha \u00B7 10.0.0.1"}));
}

TEST_F(InventoryPageRefresh, TheCacheReadsAgainAfterAnyWriteAndFollowsTheOpenEntry) {
    const std::int64_t host = add_server("alpha", "10.0.0.1");
    const std::int64_t web = add_service("web", {host});
    const std::int64_t db_service = add_service("db", {host});
    ASSERT_TRUE(add_service_relation(store(), web, db_service, 0, "reads"));
    InventoryPageCache cache;
    InventoryPageInput input;
    ASSERT_TRUE(cache.load(store(), input));
    EXPECT_TRUE(cache.data().relations.empty()) << "no entry is open";
    // Prepared entries run parallel to the loaded ones, so the counts must agree after a load.
    ASSERT_EQ(cache.prepared().size(), cache.data().entries.size());

    // Nothing was written since the last load. Only the open entry changed, and that alone must
    // make the cache read the relations.
    input.open_id = web;
    ASSERT_TRUE(cache.load(store(), input));
    EXPECT_EQ(cache.data().relations.size(), 1u) << "opening an entry reads its relations";

    const std::int64_t added = add_service("cache", {host});
    ASSERT_TRUE(cache.load(store(), input));
    EXPECT_TRUE(find_open_inventory_entry(cache.data().entries, added));
    const InventoryListing listing = build_inventory_listing(cache.data(), cache.prepared(), input);
    // The new service must appear in the prepared entries as well as in the data, or the listing
    // would still show two rows.
    EXPECT_EQ(listing_rows(cache.prepared(), listing).size(), 3u);

    // A failure leaves nothing to reuse; once mended, everything is read again.
    ASSERT_TRUE(store().db().exec("ALTER TABLE operational_relations RENAME TO moved"));
    EXPECT_FALSE(cache.load(store(), input));
    // An empty mark is how the cache says it holds nothing usable.
    EXPECT_FALSE(cache.mark());
    ASSERT_TRUE(store().db().exec("ALTER TABLE moved RENAME TO operational_relations"));
    ASSERT_TRUE(cache.load(store(), input));
    EXPECT_EQ(cache.data().entries.size(), 3u);
    EXPECT_EQ(cache.data().relations.size(), 1u);
}

/// A save the record editor could make, on a store of two servers (one hidden), three
/// services, a domain with two child domains (one of them hidden) and a relation.
struct SaveCase {
    const char* name;
    // Naming the class with its keyword declares it here, since its definition comes further down
    // and needs this type as its parameter.
    std::function<Result<std::int64_t>(class SavedEntryInCache&)> save;
};

// GoogleTest finds this by argument type and prints the case name; otherwise it would dump the
// bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

// The members are public because the save cases are lambdas outside the class that use the ids and
// helpers directly.
class SavedEntryInCache : public test::InventoryFixture,
                          public ::testing::WithParamInterface<SaveCase> {
  public:
    using test::InventoryFixture::stored_details;

    void SetUp() override {
        test::InventoryFixture::SetUp();
        alpha = add_server("alpha", "10.0.0.1");
        gamma = add_server("gamma", "10.0.0.3");
        web = add_service("web", {alpha, gamma});
        api = add_service("api", {alpha});
        queue = add_service("queue");
        zone = add_domain("example.com");
        shop = add_domain("shop.example.com", "example.com");
        old = add_domain("old.example.com", "example.com");
        ASSERT_TRUE(set_inventory_hidden(store(), old, true));
        // The server is hidden only after web was saved on it, so the store holds an entry with
        // one active and one hidden host.
        ASSERT_TRUE(db().exec("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP "
                              "WHERE name = 'gamma'"));
        ASSERT_TRUE(add_service_relation(store(), web, api, 0, "reads"));
    }

    /// The stored entry as the editor would hold it, with `edit` applied.
    Details edited(std::int64_t id, const std::function<void(Details&)>& edit) {
        Details d = stored_details(id);
        edit(d);
        return d;
    }
    // An id of 0 saves a new record. Unless told otherwise, a save keeps the stored credentials
    // and passes no responsibility record.
    Result<std::int64_t> save_with(std::int64_t id, std::int32_t kind, const Details& details,
                                   std::vector<std::int64_t> hosts,
                                   const CredentialChange& credentials = KeepCredentials{},
                                   const std::optional<ResponsibilityRecord>& context = {}) {
        return save_inventory_record(store(), id, kind, details, hosts, credentials, context);
    }
    static CredentialChange account(const std::string& user, const std::string& secret) {
        return ReplaceCredentials{test::sealed_account(user, secret)};
    }

    std::int64_t alpha = 0, gamma = 0, web = 0, api = 0, queue = 0, zone = 0, shop = 0, old = 0;
};

// The lambdas take the fixture and run inside the test body, because the ids they use are not set
// until SetUp has run.
const SaveCase kSaveCases[] = {
    {"RenamedService",
     [](SavedEntryInCache& t) {
         // The renamed service is the target of the open entry's relation, so the relations the
         // cache holds are put to the test as well.
         return t.save_with(t.api, 0, t.edited(t.api, [](Details& d) { d.name = "gateway"; }),
                            {t.alpha});
     }},
    {"HostsChanged",
     [](SavedEntryInCache& t) {
         // The hidden server stays only because it already hosts the entry.
         return t.save_with(t.web, 0, t.stored_details(t.web), {t.gamma});
     }},
    {"AccountAndResponsibility",
     [](SavedEntryInCache& t) {
         ResponsibilityRecord context;
         context.owner = "Ana";
         context.environment = "production";
         context.checked_by = "Ben";
         context.checked = true;
         return t.save_with(t.queue, 0, t.stored_details(t.queue), {},
                            SavedEntryInCache::account("queue-admin", "s3cret"), context);
     }},
    {"NewServiceBeforeTheOthers",
     [](SavedEntryInCache& t) {
         Details d;
         d.name = "search";
         d.notes = "Needle";
         return t.save_with(0, 0, d, {t.alpha});
     }},
    {"RenamedParentDomain",
     [](SavedEntryInCache& t) {
         // Two child domains were created under the old name, one of them hidden, so this save
         // tests more than the one entry whose id it returns.
         return t.save_with(t.zone, 1, t.edited(t.zone, [](Details& d) { d.name = "example.net"; }),
                            {});
     }},
    {"ChildDomainMovedOut",
     [](SavedEntryInCache& t) {
         return t.save_with(t.shop, 1, t.edited(t.shop, [](Details& d) { d.parent.clear(); }),
                            {t.alpha});
     }},
};

/// What the cache holds compared with what a fresh load reads.
void expect_same_as_a_fresh_load(Store& store, const InventoryPageCache& cache,
                                 const InventoryPageInput& input) {
    InventoryPageCache fresh;
    ASSERT_TRUE(fresh.load(store, input));
    // Both marks are dereferenced next, so an empty one has to stop the check here.
    ASSERT_TRUE(cache.mark());
    EXPECT_EQ(*cache.mark(), *fresh.mark());
    EXPECT_EQ(cache.data().entries, fresh.data().entries);
    EXPECT_EQ(cache.data().contexts, fresh.data().contexts);
    EXPECT_EQ(cache.data().relations, fresh.data().relations);
    // The loop indexes both lists by the same position, so it must not start if their sizes
    // differ.
    ASSERT_EQ(cache.prepared().size(), fresh.prepared().size());
    for (std::size_t i = 0; i < fresh.prepared().size(); ++i) {
        SCOPED_TRACE(fresh.prepared()[i].row.cells.front());
        EXPECT_EQ(cache.prepared()[i].row, fresh.prepared()[i].row);
        EXPECT_EQ(cache.prepared()[i].search_text, fresh.prepared()[i].search_text);
    }
}

TEST_P(SavedEntryInCache, HoldsWhatAFreshLoadReads) {
    InventoryPageCache cache;
    InventoryPageInput input;
    input.open_id = web;
    ASSERT_TRUE(cache.load(store(), input));
    // No write falls between the load and this mark, so the cache stands exactly at the state
    // before the save.
    const StoreChangeMark before = store().change_mark().value();
    const Result<std::int64_t> saved = GetParam().save(*this);
    ASSERT_TRUE(saved) << test::refusal_text(saved.error());
    const StoreChangeMark after = store().change_mark().value();

    ASSERT_TRUE(cache.apply_save(store(), *saved, before, after));
    // The next load at `after` reads nothing more; what it holds must be the store's.
    ASSERT_TRUE(cache.load(store(), input));
    expect_same_as_a_fresh_load(store(), cache, input);
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedEntryInCache, ::testing::ValuesIn(kSaveCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(InventoryPageRefresh, ASaveIsAppliedOnlyToDataReadJustBeforeIt) {
    const std::int64_t web = add_service("web");
    InventoryPageCache cache;
    const InventoryPageInput input;
    ASSERT_TRUE(cache.load(store(), input));
    const StoreChangeMark read_at = *cache.mark();

    // Another write comes between the reading and the save: applying the save must not take
    // the mark after it, or that write would never be read.
    const std::int64_t other = add_service("other");
    // This mark already includes the other write, so it no longer equals the one the cache was
    // read at.
    const StoreChangeMark before = store().change_mark().value();
    ASSERT_TRUE(save(web, 0, named("web-renamed")));
    const StoreChangeMark after = store().change_mark().value();
    ASSERT_TRUE(cache.apply_save(store(), web, before, after));
    // The cache keeps its old mark, so the next load sees that the store has moved on and picks up
    // both the other entry and the new name.
    EXPECT_EQ(*cache.mark(), read_at);
    ASSERT_TRUE(cache.load(store(), input));
    EXPECT_TRUE(find_open_inventory_entry(cache.data().entries, other));
    EXPECT_EQ(find_open_inventory_entry(cache.data().entries, web)->details.name, "web-renamed");

    // A failed reading leaves nothing behind.
    const StoreChangeMark second_before = store().change_mark().value();
    ASSERT_TRUE(save(web, 0, named("web-again")));
    // The table of hosts is gone when the saved entry is read back, so applying the save fails
    // even though the save itself succeeded.
    ASSERT_TRUE(db().exec("ALTER TABLE operational_hosts RENAME TO moved"));
    const StoreChangeMark second_after = store().change_mark().value();
    // The cache still holds data at this point, so the empty mark below is the work of the failed
    // call.
    ASSERT_TRUE(cache.mark());
    EXPECT_FALSE(cache.apply_save(store(), web, second_before, second_after));
    EXPECT_FALSE(cache.mark());
}

} // namespace
} // namespace norva
