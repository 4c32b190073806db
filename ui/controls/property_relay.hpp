#pragma once

#include <QObject>

#include <functional>

namespace norva::ui {

/// Runs `changed` each time a property of a QML object changes (through the property's own
/// change signal, which a QML-declared or private toolkit type only offers by name). It lives
/// as long as the object it watches, whose child it is; a property without a change signal
/// is never reported.
class PropertyRelay final : public QObject {
    Q_OBJECT

  public:
    PropertyRelay(QObject* watched, const char* property, std::function<void()> changed);

    /// A relay for the property, unless the object already has one: a node made again for the
    /// same item reports each change once.
    static void watch_once(QObject* watched, const char* property, std::function<void()> changed);

  private slots:
    void relay();

  private:
    std::function<void()> m_changed;
};

} // namespace norva::ui
