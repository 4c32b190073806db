// Tells an object's QML type by its meta-object's class name: what it relies on, why and what
// breaks without it is said in the header. Checked against Qt 6.4.2 (Debian 12).
#include "ui/qt_seams/quick_type_names.hpp"

#include <QMetaObject>
#include <QQuickItem>

namespace norva::ui {

bool is_of_type(const QObject* object, QLatin1StringView type) {
    if (!object)
        return false;
    const QLatin1StringView qml_suffix("_QMLTYPE_");
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QLatin1StringView name(meta->className());
        if (name == type ||
            (name.startsWith(type) && name.sliced(type.size()).startsWith(qml_suffix)))
            return true;
    }
    return false;
}

bool is_quick_text_input(const QObject* object) {
    return is_of_type(object, QLatin1StringView("QQuickTextInput"));
}

bool is_quick_list_view(const QObject* object) {
    return is_of_type(object, QLatin1StringView("QQuickListView"));
}

bool is_quick_text_field(const QObject* object) {
    return is_of_type(object, QLatin1StringView("QQuickTextField"));
}

bool is_quick_text_area(const QObject* object) {
    return is_of_type(object, QLatin1StringView("QQuickTextArea"));
}

bool is_quick_scroll_bar(const QObject* object) {
    return is_of_type(object, QLatin1StringView("QQuickScrollBar"));
}

QObject* popup_declarer(const QQuickItem* item) {
    if (!is_of_type(item, QLatin1StringView("QQuickPopupItem")) || !item->parent())
        return nullptr;
    return item->parent()->parent();
}

} // namespace norva::ui
