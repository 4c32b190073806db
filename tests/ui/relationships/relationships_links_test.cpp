/*
 * Covers the link editor, the map's business filter, its hide, collapse and focus actions, and the
 * way out to other pages. The tests act through the controller and then compare its getters, its
 * message line and the rows in the store with what is expected. Resources are named by keys of
 * kind and id, such as server:3, since labels can change and positions shift. Changes written
 * straight to the store need a refresh before the controller's lists and map show them.
 */
#include "relationships_test_fixture.hpp"

#include "businesses/businesses.hpp"
#include "relationships/resource_links.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

/// Acme owns the server web, which hosts the service shop; the domain example.com stands
/// alone, and a second business, Beta, owns nothing.
class Links : public test::RelationshipsFixture {
  protected:
    // The rows go straight into the store, so the refresh comes last: before it the link editor's
    // list lacks them and `choice` would give empty keys. Ownership and hosting together form the
    // chain Acme, web, shop that the filter test expects as three cards.
    void SetUp() override {
        RelationshipsFixture::SetUp();
        web = add_server("web", "10.0.0.1");
        shop = add_service("shop");
        example = add_domain("example.com");
        acme = add_business("Acme");
        beta = add_business("Beta");
        add_host(shop, web);
        add_link("business", acme, "owns", "server", web);
        refresh();
    }

    /// Choose the link editor's three choices by their labels and relation word.
    void choose(const char* from, const char* relation, const char* to) {
        // A label that is not listed gives an empty key rather than an error here; it shows up
        // later, when the link is refused for want of a source or target.
        area.set_link_source_key(choice(QString::fromUtf8(from)));
        area.set_link_relation(QString::fromUtf8(relation));
        area.set_link_target_key(choice(QString::fromUtf8(to)));
    }

    std::int64_t web = 0, shop = 0, example = 0, acme = 0, beta = 0;
};

// One link goes through its whole life here. The editing id tells the two uses of `create_link`
// apart: 0 stores the chosen ends as a new link, another value saves over the link that is open.
TEST_F(Links, CreateOpenSaveAndRemoveALink) {
    area.add_link();
    EXPECT_TRUE(area.link_editor_open());
    choose("business: Beta", "owns", "domain: example.com");
    area.set_link_notes(QStringLiteral("registrar account"));
    area.create_link();
    EXPECT_EQ(area.editing_link_id(), 0);
    EXPECT_EQ(area.link_notes(), QString());
    EXPECT_TRUE(area.link_editor_open()) << "the editor stays open";
    EXPECT_TRUE(link_descriptions().contains(QStringLiteral("Beta -> owns -> example.com")));
    // The editor shows no change of its own: the status line says what was stored.
    EXPECT_EQ(area.connections_message(), QStringLiteral("Link saved: Beta owns example.com."));
    const std::int64_t id = link_id("business", beta, "owns", "domain", example);
    // A link must exist before the next steps, which load it by this id and read through the
    // result without testing it.
    ASSERT_GT(id, 0);

    // A second "Create link" with the same choices and the emptied notes keeps the notes.
    area.create_link();
    // Read from the store because the editor's own field is already empty. The first id still
    // loads, so the repeat kept the same row.
    EXPECT_EQ(load_resource_link(store(), id)->notes, "registrar account");

    area.open_relationship_link(id);
    EXPECT_EQ(area.editing_link_id(), id);
    EXPECT_EQ(area.link_source_key(), "business:" + QString::number(beta));
    EXPECT_EQ(area.link_target_key(), "domain:" + QString::number(example));
    EXPECT_EQ(area.link_relation(), QStringLiteral("owns"));
    EXPECT_EQ(area.link_notes(), QStringLiteral("registrar account"));

    area.set_link_notes(QStringLiteral("moved registrar"));
    area.create_link(); // "Save link"
    EXPECT_EQ(area.editing_link_id(), 0);
    EXPECT_EQ(load_resource_link(store(), id)->notes, "moved registrar");

    area.open_relationship_link(id);
    area.delete_link();
    EXPECT_EQ(area.connections_message(), QStringLiteral("Link removed."));
    EXPECT_EQ(area.editing_link_id(), 0);
    EXPECT_EQ(area.link_notes(), QStringLiteral("moved registrar")) << "the notes stay";
    EXPECT_FALSE(link_descriptions().contains(QStringLiteral("Beta -> owns -> example.com")));
    EXPECT_EQ(link_id("business", beta, "owns", "domain", example), 0);

    area.close_link_editor();
    EXPECT_FALSE(area.link_editor_open());
}

TEST_F(Links, RefusalsAreShownAndTheEditorKeepsItsChoices) {
    struct Case {
        const char* name;
        QString source;
        QString relation;
        QString target;
        QString message;
    };
    const QString business = choice(QStringLiteral("business: Acme"));
    const QString service = choice(QStringLiteral("service: shop"));
    const QString server = choice(QStringLiteral("server: web"));
    const std::vector<Case> cases = {
        {"no source", QString(), "owns", server, QStringLiteral("Choose a source resource")},
        {"a source no longer listed", QStringLiteral("server:9999"), "owns", server,
         QStringLiteral("Choose a source resource")},
        {"a key that names nothing", QStringLiteral("server:web"), "owns", server,
         QStringLiteral("Choose a source resource")},
        {"no target", business, "owns", QString(), QStringLiteral("Choose a target resource")},
        {"no kind", business, QString(), server, QStringLiteral("Choose a relationship type")},
        {"a word that is no kind", business, "Owns", server,
         QStringLiteral("Choose a relationship type")},
        {"the same resource twice", server, "related_to", server,
         QStringLiteral("Choose two different resources and a valid relationship")},
        {"a kind that fits neither end", service, "contains", server,
         QStringLiteral("This relationship does not apply to the selected resource types")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three fields are set for each case, so nothing typed for the one before can decide
        // the result. After the refusal they are compared as given, bad keys and words included.
        area.set_link_source_key(c.source);
        area.set_link_relation(c.relation);
        area.set_link_target_key(c.target);
        area.create_link();
        EXPECT_EQ(area.connections_message(), c.message);
        EXPECT_EQ(area.link_source_key(), c.source);
        EXPECT_EQ(area.link_relation(), c.relation);
        EXPECT_EQ(area.link_target_key(), c.target);
    }
}

TEST_F(Links, ADomainCannotContainItsOwnAncestor) {
    const std::int64_t www = add_domain("www.example.com");
    refresh();
    choose("domain: example.com", "contains", "domain: www.example.com");
    area.create_link();
    ASSERT_GT(link_id("domain", example, "contains", "domain", www), 0)
        << area.connections_message().toStdString();
    choose("domain: www.example.com", "contains", "domain: example.com");
    area.create_link();
    EXPECT_EQ(area.connections_message(),
              QStringLiteral("A domain cannot contain its own ancestor"));
    EXPECT_EQ(link_id("domain", www, "contains", "domain", example), 0);
}

TEST_F(Links, AFailedLoadLeavesTheEditorOnNoLinkAndEmpty) {
    choose("business: Beta", "owns", "domain: example.com");
    area.set_link_notes(QStringLiteral("registrar account"));
    area.create_link();
    const std::int64_t beta_owns = link_id("business", beta, "owns", "domain", example);
    const std::int64_t acme_owns = link_id("business", acme, "owns", "server", web);
    area.open_relationship_link(beta_owns);
    ASSERT_EQ(area.editing_link_id(), beta_owns);

    struct Case {
        const char* name;
        std::function<void()> make_it_fail;
        std::int64_t id;
        QString message;
    };
    // The first case needs no change, as no link has the id 9999. The second hides Acme, which is
    // what `false` does in this call, and nothing undoes it because no case follows.
    const std::vector<Case> cases = {
        {"gone", [] {}, 9999, QStringLiteral("Relationship no longer exists")},
        {"source hidden", [&] { ASSERT_TRUE(set_business_hidden(store(), false, acme)); },
         acme_owns, QStringLiteral("Source is hidden")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Beta's link is opened again for each case, since the failed load before it left the
        // editor on none. The failure must meet an editor that still holds another link.
        area.open_relationship_link(beta_owns);
        c.make_it_fail();
        area.open_relationship_link(c.id);
        EXPECT_EQ(area.connections_message(), c.message);
        EXPECT_EQ(area.editing_link_id(), 0) << "Save and Remove must not reach another link";
        EXPECT_TRUE(area.link_editor_open());
        // Nothing of the link shown before stays for "Create link" to store again.
        EXPECT_EQ(area.link_source_key(), QString());
        EXPECT_EQ(area.link_target_key(), QString());
        EXPECT_EQ(area.link_notes(), QString());
        // With both ends emptied the create is refused at the source; had the old ends stayed, it
        // would have acted on Beta's link again.
        area.create_link();
        EXPECT_EQ(area.connections_message(), QStringLiteral("Choose a source resource"));
    }
    // Remove with no link open reaches nothing.
    area.delete_link();
    // Beta's link was the last one opened with success, so it is the one a stale editing id would
    // have removed.
    EXPECT_GT(link_id("business", beta, "owns", "domain", example), 0);
}

TEST_F(Links, TheFilterKeepsItsBusinessByIdAndFallsBackWhenItGoes) {
    // Aardvark sorts before Acme and so puts it at index 2 of the choices, after the entry for all
    // businesses.
    const std::int64_t aardvark = add_business("Aardvark");
    refresh();
    ASSERT_EQ(texts(area.business_filter_choices_list()),
              (QStringList{"All businesses", "Aardvark", "Acme", "Beta"}));
    EXPECT_EQ(area.business_filter_choices_list().value(2).id, acme);
    area.choose_business_filter(acme);
    EXPECT_EQ(area.business_filter_id(), acme);
    // Web comes in through Acme's owns link and shop through its host; Beta and example.com, which
    // Acme does not reach, stay out.
    EXPECT_EQ(card_keys(),
              (QStringList{"business:" + QString::number(acme), "server:" + QString::number(web),
                           "service:" + QString::number(shop)}));

    // Hiding a business listed before Acme moves Acme up the list, not the filter elsewhere.
    ASSERT_TRUE(set_business_hidden(store(), false, aardvark));
    refresh();
    // Acme is now at index 1 and Beta at index 2, where Acme was: a filter kept by position would
    // have moved to Beta.
    EXPECT_EQ(area.business_filter_id(), acme);
    EXPECT_EQ(texts(area.business_filter_choices_list()),
              (QStringList{"All businesses", "Acme", "Beta"}));
    EXPECT_TRUE(card_keys().contains("server:" + QString::number(web)));

    ASSERT_TRUE(set_business_hidden(store(), false, acme));
    refresh();
    EXPECT_EQ(area.business_filter_id(), 0);
    EXPECT_EQ(area.connections_message(),
              QStringLiteral(
                  "The chosen business is no longer active: the map shows all businesses again."));
    EXPECT_TRUE(card_keys().contains("domain:" + QString::number(example)));
}

// The link stored is the one the boxes show, whatever the lists did meanwhile: resources added
// before and after the chosen ones, or one of them renamed, move nothing; a chosen end that
// goes is emptied and said, never replaced by its neighbour.
TEST_F(Links, TheChosenEndsAreKeptByKeyWhileTheListChanges) {
    // `source_kept` decides two checks: whether the source key survives the refresh, and whether
    // the create after it stores a link.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool source_kept;
        QString message;
    };
    const std::vector<Case> cases = {
        {"a server listed before", [&] { add_server("aaa", "10.0.0.9"); }, true, QString()},
        {"a domain listed after", [&] { add_domain("zzz.example"); }, true, QString()},
        {"the source renamed",
         [&] {
             run("UPDATE server_records SET name = 'web-renamed' WHERE id = " +
                 std::to_string(web));
         },
         true, QString()},
        {"the source gone",
         [&] {
             run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " +
                 std::to_string(web));
         },
         false,
         QStringLiteral("The chosen source is no longer listed: choose the link's source again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = "server:" + QString::number(web);
        const QString target = "domain:" + QString::number(example);
        area.set_link_source_key(source);
        area.set_link_relation(QStringLiteral("related_to"));
        area.set_link_target_key(target);
        // Made after the choices are set and anew for each case, so it hears just the resets of
        // this change and refresh.
        QSignalSpy resets(area.link_resources(), &QAbstractItemModel::modelReset);
        c.change();
        refresh();
        EXPECT_EQ(resets.count(), 0) << "the list changes row by row";
        EXPECT_EQ(area.link_target_key(), target);
        EXPECT_EQ(area.link_source_key(), c.source_kept ? source : QString());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(area.connections_message(), c.message);
        }
        area.create_link();
        EXPECT_EQ(link_id("server", web, "related_to", "domain", example) > 0, c.source_kept)
            << area.connections_message().toStdString();
        // Counted by relation alone, so that a link stored between the wrong resources would show;
        // the lookup by web and example.com would miss it.
        EXPECT_EQ(db().query_int("SELECT count(*) FROM resource_links WHERE relation_type = "
                                 "'related_to'")
                      .value(),
                  c.source_kept ? 1 : 0)
            << "no link between other resources";
        // Put web back and remove the link for the next case. The server and domain added by
        // earlier cases stay, which changes nothing because the ends are found by id.
        run("DELETE FROM resource_links WHERE relation_type = 'related_to'");
        run("UPDATE server_records SET archived_at = NULL, name = 'web'");
        refresh();
    }
}

// The editor belongs to the visit of the page that opened it.
TEST_F(Links, EnteringEitherPageClosesTheLinkEditor) {
    for (const int page : {ui::Page::Businesses, ui::Page::Connections}) {
        area.add_link();
        area.set_link_notes(QStringLiteral("draft"));
        // An open link rather than a new one: leaving the editing id set would let a later save
        // reach a link the user no longer sees.
        area.open_relationship_link(link_id("business", acme, "owns", "server", web));
        ASSERT_GT(area.editing_link_id(), 0);
        area.enter_page(page);
        EXPECT_FALSE(area.link_editor_open()) << page;
        EXPECT_EQ(area.editing_link_id(), 0) << page;
    }
}

TEST_F(Links, ViewActionsRebuildTheMapAndMalformedKeysDoNothing) {
    const QString server_key = "server:" + QString::number(web);
    const int revision = area.connections_revision();
    // Each key fails in its own way: no number, a number past the 64-bit limit of
    // 9223372036854775807, nothing at all, and the key of no selection. Code 4 hides a card when
    // the key is good, as shown below.
    for (const QString& key :
         {QStringLiteral("server:abc"), QStringLiteral("server:99999999999999999999"), QString(),
          QStringLiteral(":0")}) {
        area.view_action(4, key);
        EXPECT_EQ(area.connections_revision(), revision) << key.toStdString();
    }
    area.view_action(7, server_key);
    EXPECT_EQ(area.connections_revision(), revision) << "an unknown code rebuilds nothing";

    // The codes can be read from the checks: 4 hides a card, 5 shows it again, 2 collapses a card,
    // 1 puts the focus on it, and 0 clears all of these.
    area.view_action(4, server_key);
    EXPECT_GT(area.connections_revision(), revision);
    EXPECT_FALSE(card_keys().contains(server_key));
    EXPECT_EQ(texts(area.connections_restore_choices_list()), QStringList{"Show server: web"});
    EXPECT_EQ(area.connections_restore_choices_list().value(0).key, server_key);
    EXPECT_EQ(area.connections_hidden_count(), 1);

    const QString acme_key = "business:" + QString::number(acme);
    area.view_action(2, acme_key);
    EXPECT_EQ(texts(area.connections_restore_choices_list()),
              (QStringList{"Expand business: Acme", "Show server: web"}));
    area.view_action(1, acme_key);
    EXPECT_EQ(area.connections_focus_key(), acme_key);
    area.view_action(5, server_key);
    EXPECT_EQ(texts(area.connections_restore_choices_list()), QStringList{"Expand business: Acme"});
    // Code 0 works on the whole view, so the empty key that stopped code 4 is accepted here.
    area.view_action(0, QString());
    EXPECT_EQ(area.connections_focus_key(), QString());
    EXPECT_TRUE(area.connections_restore_choices_list().isEmpty());
    EXPECT_EQ(area.connections_hidden_count(), 0);
}

// A rebuild updates the map and the table row by row: the cards, routes and rows that stay
// keep their delegates in the window, so hiding one card or typing in the search never
// builds the whole map or table again.
TEST_F(Links, RebuildsUpdateTheMapAndTheTableRowByRow) {
    // The lists read the same after a reset as after single row changes; only these spies tell the
    // two apart, so they are connected before the first change and checked at the end.
    QSignalSpy node_resets(area.connections_nodes(), &QAbstractItemModel::modelReset);
    QSignalSpy edge_resets(area.connections_edges(), &QAbstractItemModel::modelReset);
    QSignalSpy row_resets(area.business_rows(), &QAbstractItemModel::modelReset);
    QSignalSpy nodes_removed(area.connections_nodes(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy nodes_inserted(area.connections_nodes(), &QAbstractItemModel::rowsInserted);
    const QStringList before = card_keys();
    const QString server_key = "server:" + QString::number(web);

    area.view_action(4, server_key);
    EXPECT_FALSE(card_keys().contains(server_key));
    EXPECT_GE(nodes_removed.count(), 1);
    area.view_action(5, server_key);
    EXPECT_EQ(card_keys(), before);
    EXPECT_GE(nodes_inserted.count(), 1);

    area.search_businesses(QStringLiteral("Be"));
    EXPECT_EQ(business_names(), QStringList{QStringLiteral("Beta")});
    area.search_businesses(QString());
    EXPECT_EQ(business_names(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Beta")}));

    EXPECT_EQ(node_resets.count(), 0);
    EXPECT_EQ(edge_resets.count(), 0);
    EXPECT_EQ(row_resets.count(), 0);
}

TEST_F(Links, OpenResourceSendsEachKindToItsPage) {
    for (const int page : {ui::Page::Servers, ui::Page::Services, ui::Page::Domains})
        navigation.register_page(page, page == ui::Page::Servers ? servers : inventory);
    struct Case {
        QString kind;
        qint64 id;
        std::vector<std::string> calls;
        int page;
    };
    const std::vector<Case> cases = {
        {"domain", 5, {"inventory enter 5", "inventory open 5 5"}, ui::Page::Domains},
        {"service", 7, {"inventory enter 4", "inventory open 4 7"}, ui::Page::Services},
        {"server", 3, {"servers open 0 3"}, ui::Page::Settings},
        // Kinds are compared exactly: anything else names a server.
        {"Domain", 4, {"servers open 0 4"}, ui::Page::Settings},
        // No selection (the ":0" key): nothing is opened and nothing is said.
        {"", 0, {}, ui::Page::Settings},
        {"server", 0, {}, ui::Page::Settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString() + " " + std::to_string(c.id));
        calls.clear();
        // Settings is a page none of these kinds leads to, so a case that ends there shows that
        // the controller changed no page itself.
        window.set_current_page(ui::Page::Settings);
        area.set_connections_message(QString());
        area.open_resource(c.kind, c.id);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(window.current_page(), c.page);
        EXPECT_EQ(area.connections_message(), QString());
    }
}

TEST_F(Links, WorkspaceSwitchForgetsEverythingOfTheOtherStore) {
    // Give each kind of state a value that differs from its start, the relation included:
    // `contains` makes the return to `owns` visible.
    area.choose_business_filter(acme);
    area.view_action(4, "server:" + QString::number(web));
    area.open_business_details(acme);
    area.add_link();
    area.set_link_notes(QStringLiteral("draft"));
    area.set_link_source_key(choice(QStringLiteral("server: web")));
    area.set_link_relation(QStringLiteral("contains"));

    ASSERT_TRUE(workspace.open_demo(open_memory_store().value()));
    // The new store has to be in place first; this call then makes the controller drop ids that
    // belonged to the old one and read the new one.
    area.workspace_switched();
    EXPECT_EQ(area.business_filter_id(), 0);
    EXPECT_EQ(area.view_keys(), ConnectionsViewKeys{});
    EXPECT_EQ(area.business_edit_id(), 0);
    EXPECT_EQ(area.business_name(), QString());
    EXPECT_FALSE(area.business_details_open());
    EXPECT_FALSE(area.link_editor_open());
    EXPECT_EQ(area.link_notes(), QString());
    EXPECT_EQ(area.link_source_key(), QString());
    EXPECT_EQ(area.link_relation(), QStringLiteral("owns"));
    EXPECT_TRUE(card_keys().isEmpty()) << "the demo store is empty";
}

} // namespace
} // namespace norva::ui
