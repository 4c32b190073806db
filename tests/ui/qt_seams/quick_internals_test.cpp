// The Qt seams that show without the bridge to the accessibility bus (ui/qt_seams/): each case
// fails when Qt no longer behaves as the seam's header says. The bus's own, and the event filter
// (Qt calls it only while the bridge is active), are in test_bridge_seams.py.
#include "ui/controls/drawn_item_accessible.hpp"
#include "ui/qt_seams/accessible_attached.hpp"
#include "ui/qt_seams/node_replacement.hpp"
#include "ui/qt_seams/quick_type_names.hpp"

#include <QAccessible>
#include <QFile>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace norva::ui {
namespace {

class QtSeams : public testing::Test {
  protected:
    /// An object of the QML `source` (its imports included), kept for the test's length.
    QObject* made(const QByteArray& source, const QUrl& base = QUrl()) {
        QQmlComponent component(&m_engine);
        component.setData(source, base);
        m_made.emplace_back(component.create());
        EXPECT_TRUE(m_made.back()) << component.errorString().toStdString();
        return m_made.back().get();
    }

    QQmlEngine m_engine;

  private:
    std::vector<std::unique_ptr<QObject>> m_made;
};

// --- which QML type an object is --------------------------------------------------------------

using TypeCheck = std::function<bool(const QObject*)>;

struct TypeCase {
    const char* what;
    QByteArray source;
    std::vector<const char*> is; // the checks that hold; every other one must not
};

TEST_F(QtSeams, QuickTypeNamesTellQtQuicksOwnTypesApart) {
    const std::vector<std::pair<const char*, TypeCheck>> checks = {
        {"text input", is_quick_text_input},
        {"list view", is_quick_list_view},
        {"text field", is_quick_text_field},
        {"text area", is_quick_text_area},
        {"scroll bar", is_quick_scroll_bar}};
    const std::vector<TypeCase> cases = {
        {"a TextInput", "import QtQuick\nTextInput {}", {"text input"}},
        {"a ListView", "import QtQuick\nListView {}", {"list view"}},
        // The masking of events finds a text field through its text input.
        {"a TextField", "import QtQuick.Controls\nTextField {}", {"text field", "text input"}},
        {"a TextArea", "import QtQuick.Controls\nTextArea {}", {"text area"}},
        {"a ScrollBar", "import QtQuick.Controls\nScrollBar {}", {"scroll bar"}},
        {"a plain Item", "import QtQuick\nItem {}", {}},
    };
    for (const TypeCase& c : cases) {
        const QObject* object = made(c.source);
        for (const auto& [check, holds] : checks) {
            const bool expected = std::ranges::find_if(c.is, [&](const char* name) {
                                      return qstrcmp(name, check) == 0;
                                  }) != c.is.end();
            EXPECT_EQ(holds(object), expected) << c.what << " as a " << check;
        }
    }
}

TEST_F(QtSeams, QuickTypeNamesKnowATypeDeclaredInQmlAndTheTypesBuiltOnIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&folder](const char* name, const QByteArray& text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("ProbeBox.qml", "import QtQuick\nItem {}\n");
    write("ProbeBoxWide.qml", "ProbeBox { width: 200 }\n");
    const QUrl base = QUrl::fromLocalFile(folder.filePath(QStringLiteral("main.qml")));
    const QObject* box = made("ProbeBox {}", base);
    const QObject* wide = made("ProbeBoxWide {}", base);

    EXPECT_TRUE(is_of_type(box, QLatin1StringView("ProbeBox")));
    EXPECT_TRUE(is_of_type(wide, QLatin1StringView("ProbeBox"))) << "built on it";
    EXPECT_TRUE(is_of_type(wide, QLatin1StringView("ProbeBoxWide")));
    EXPECT_TRUE(is_of_type(box, QLatin1StringView("QQuickItem"))) << "its C++ base";
    EXPECT_FALSE(is_of_type(box, QLatin1StringView("ProbeBoxWide"))) << "not the type on it";
    EXPECT_FALSE(is_of_type(box, QLatin1StringView("Probe"))) << "not a name it starts with";
    EXPECT_FALSE(is_of_type(nullptr, QLatin1StringView("ProbeBox")));
}

TEST_F(QtSeams, APopupsOwnItemLeadsToTheObjectThatDeclaredIt) {
    QObject* declarer = made("import QtQuick\nimport QtQuick.Controls\n"
                             "Item { property Popup the_popup: Popup {} }");
    auto* popup = declarer->property("the_popup").value<QObject*>();
    ASSERT_TRUE(popup);
    QQuickItem* drawn_in = nullptr;
    for (QQuickItem* child : popup->findChildren<QQuickItem*>(Qt::FindDirectChildrenOnly))
        if (popup_declarer(child))
            drawn_in = child;
    ASSERT_TRUE(drawn_in) << "no item of the popup's leads back to it";
    EXPECT_EQ(popup_declarer(drawn_in), declarer);
    EXPECT_EQ(popup_declarer(qobject_cast<QQuickItem*>(declarer)), nullptr)
        << "an item that is no popup's";
}

// --- what an item's QML says to assistive technology -----------------------------------------

TEST_F(QtSeams, AccessibleAttachedFindsWhatAnItemsQmlSays) {
    auto* told = qobject_cast<QQuickItem*>(
        made("import QtQuick\nItem { Accessible.role: Accessible.Button; "
             "Accessible.name: \"Save\"; Accessible.description: \"Saves the record\" }"));
    ASSERT_TRUE(told);
    ASSERT_EQ(accessible_attached_objects(told).size(), 1);
    EXPECT_EQ(accessible_attached(told), accessible_attached_objects(told).constFirst());
    EXPECT_EQ(attached_value(told, "name").toString(), QStringLiteral("Save"));
    EXPECT_EQ(attached_value(told, "description").toString(), QStringLiteral("Saves the record"));
    EXPECT_EQ(attached_value(told, "role").toInt(), QAccessible::Button);

    // A table part's node is made once its role is set, and a row tells when it is chosen:
    // through the attached object's own change signals.
    const QMetaObject* meta = accessible_attached(told)->metaObject();
    EXPECT_GE(meta->indexOfSignal("roleChanged()"), 0);
    const int selected = meta->indexOfProperty("selected");
    ASSERT_GE(selected, 0);
    EXPECT_TRUE(meta->property(selected).hasNotifySignal());

    auto* silent = qobject_cast<QQuickItem*>(made("import QtQuick\nItem {}"));
    EXPECT_TRUE(accessible_attached_objects(silent).isEmpty());
    EXPECT_EQ(accessible_attached(silent), nullptr);
    EXPECT_FALSE(attached_value(silent, "name").isValid());
}

// --- the node put in place of Qt Quick's -------------------------------------------------------

/// What the program puts in place of Qt Quick's node for the item named "replaced".
class ProbeNode final : public DrawnItemAccessible {
  public:
    using DrawnItemAccessible::DrawnItemAccessible;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
};

QAccessibleInterface* probe_factory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    return item && item->objectName() == QLatin1String("replaced") ? new ProbeNode(item) : nullptr;
}

TEST_F(QtSeams, NodeReplacementPutsTheProgramsNodeInPlaceOfQtQuicks) {
    auto* item = qobject_cast<QQuickItem*>(made(
        "import QtQuick\nItem { objectName: \"replaced\"; Accessible.role: Accessible.Button }"));
    ASSERT_TRUE(item);
    QAccessibleInterface* quicks = QAccessible::queryAccessibleInterface(item);
    ASSERT_TRUE(quicks) << "Qt Quick made no node for an item its QML describes";
    ASSERT_EQ(quicks->role(), QAccessible::Button);
    const QAccessible::Id quicks_id = QAccessible::uniqueId(quicks);

    install_factory_first(probe_factory);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(item), quicks)
        << "a node made stays until it is dropped";
    QAccessibleInterface* ours = remake_node(item);
    EXPECT_TRUE(dynamic_cast<ProbeNode*>(ours)) << "asked again, the factory put first answers";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(item), ours);
    EXPECT_EQ(QAccessible::accessibleInterface(quicks_id), nullptr) << "the old node is gone";

    // Without the program's factory, Qt Quick's answers again.
    QAccessible::removeFactory(probe_factory);
    QAccessibleInterface* again = remake_node(item);
    ASSERT_TRUE(again);
    EXPECT_FALSE(dynamic_cast<ProbeNode*>(again));
    EXPECT_EQ(again->role(), QAccessible::Button);
}

} // namespace
} // namespace norva::ui
