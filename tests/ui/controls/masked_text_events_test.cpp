#include "ui/controls/masked_text_events.hpp"

#include <QAccessible>
#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace norva::ui {
namespace {

/// An event as it left the filter: what the bridge to assistive technology would be handed.
struct Heard {
    QAccessible::Event type = QAccessible::InvalidEvent;
    int position = -1;
    QString removed{};
    QString inserted{};
    QVariant value{};
};

std::vector<Heard> g_heard;

/// Stands where the platform's bridge stands: the filter hands every event on to the handler
/// that was in place before it, so what reaches this is what a screen reader would get.
void record(QAccessibleEvent* event) {
    Heard heard;
    heard.type = event->type();
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        heard.position = inserted->changePosition();
        heard.inserted = inserted->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        heard.position = removed->changePosition();
        heard.removed = removed->textRemoved();
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        heard.position = updated->changePosition();
        heard.removed = updated->textRemoved();
        heard.inserted = updated->textInserted();
        break;
    }
    case QAccessible::ValueChanged:
        heard.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
        break;
    default:
        break;
    }
    g_heard.push_back(heard);
}

class MaskedTextEvents : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        QAccessible::installUpdateHandler(&record);
        install_masked_text_events();
        // A second call must not put the filter in front of itself.
        install_masked_text_events();
        // The handler the toolkit calls with each event while a screen reader listens (with
        // none, as on the offscreen platform, it calls nothing): the filter.
        s_filter = QAccessible::installUpdateHandler(nullptr);
        QAccessible::installUpdateHandler(s_filter);
    }

    /// A text input of the given QML properties, kept for the test's length.
    QObject* field(const QByteArray& properties) {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nTextInput { " + properties + " }", QUrl());
        m_fields.emplace_back(component.create());
        EXPECT_TRUE(m_fields.back()) << component.errorString().toStdString();
        return m_fields.back().get();
    }

    /// What left the filter for `event`, handed to it as the toolkit hands it each event.
    Heard sent(QAccessibleEvent& event) {
        g_heard.clear();
        s_filter(&event);
        EXPECT_EQ(g_heard.size(), 1u) << "each event goes on once";
        if (g_heard.empty())
            return {};
        return g_heard.front();
    }

  private:
    static inline QAccessible::UpdateHandler s_filter = nullptr;
    QQmlEngine m_engine;
    std::vector<std::unique_ptr<QObject>> m_fields;
};

const QString kSecret = QStringLiteral("Tr0ub4dor-9x");
const QString kDots = QString(kSecret.size(), QChar(0x2022));

// Each field: its QML properties and whether its events must carry mask characters only.
struct FieldCase {
    const char* what;
    QByteArray properties;
    bool masks;
};

const std::vector<FieldCase> kFields = {
    {"a password field", "echoMode: TextInput.Password", true},
    {"a field masking while typed", "echoMode: TextInput.PasswordEchoOnEdit", true},
    {"its own mask character", "echoMode: TextInput.Password; passwordCharacter: \"*\"", true},
    // A masked field before its bindings ran: the echo mode does not mask yet.
    {"a masked field not yet bound", "property bool masked: true", true},
    // Shown in clear by the user: the screen shows the text, so may the events.
    {"a masked field shown", "property bool masked: false; echoMode: TextInput.Password", false},
    {"a plain field", "", false},
};

/// `text` as the field's events must carry it: one of its mask characters (as the screen
/// draws them) per character while it masks, else the text itself.
QString masked_as(const QObject* input, const FieldCase& c, const QString& text) {
    const QString mask = input->property("passwordCharacter").toString();
    return c.masks ? QString(text.size(), mask.isEmpty() ? QChar(0x2022) : mask.front()) : text;
}

TEST_F(MaskedTextEvents, AValueChangeOfAMaskingFieldCarriesOnlyMaskCharacters) {
    for (const FieldCase& c : kFields) {
        QObject* input = field(c.properties);
        QAccessibleValueChangeEvent event(input, kSecret);
        const Heard heard = sent(event);
        EXPECT_EQ(heard.type, QAccessible::ValueChanged) << c.what;
        EXPECT_EQ(heard.value.toString(), masked_as(input, c, kSecret)) << c.what;
    }
}

TEST_F(MaskedTextEvents, TextChangesKeepTheirPositionsAndLengthsOnly) {
    for (const FieldCase& c : kFields) {
        QObject* input = field(c.properties);
        QAccessibleTextInsertEvent inserted(input, 3, kSecret);
        Heard heard = sent(inserted);
        EXPECT_EQ(heard.type, QAccessible::TextInserted) << c.what;
        EXPECT_EQ(heard.position, 3) << c.what;
        EXPECT_EQ(heard.inserted, masked_as(input, c, kSecret)) << c.what;

        QAccessibleTextRemoveEvent removed(input, 0, kSecret.left(4));
        heard = sent(removed);
        EXPECT_EQ(heard.position, 0) << c.what;
        EXPECT_EQ(heard.removed, masked_as(input, c, kSecret.left(4))) << c.what;

        // The re-lock's clearing and an unlock's fill replace one text with another.
        QAccessibleTextUpdateEvent updated(input, 1, kSecret, QStringLiteral("ab"));
        heard = sent(updated);
        EXPECT_EQ(heard.position, 1) << c.what;
        EXPECT_EQ(heard.removed, masked_as(input, c, kSecret)) << c.what;
        EXPECT_EQ(heard.inserted, masked_as(input, c, QStringLiteral("ab"))) << c.what;
    }
}

TEST_F(MaskedTextEvents, AFieldThatStartsMaskingMasksItsNextEvents) {
    QObject* input = field("property bool masked: false; passwordCharacter: \"\u2022\"");
    QAccessibleValueChangeEvent shown(input, kSecret);
    EXPECT_EQ(sent(shown).value.toString(), kSecret);
    input->setProperty("masked", true);
    QAccessibleValueChangeEvent hidden(input, kSecret);
    EXPECT_EQ(sent(hidden).value.toString(), kDots);
}

TEST_F(MaskedTextEvents, OtherEventsOfAMaskingFieldGoOnUnchanged) {
    QObject* input = field("echoMode: TextInput.Password");
    for (const QAccessible::Event type :
         {QAccessible::Focus, QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
        QAccessibleEvent event(input, type);
        EXPECT_EQ(sent(event).type, type);
    }
}

} // namespace
} // namespace norva::ui
