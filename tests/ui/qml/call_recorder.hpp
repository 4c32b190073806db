#pragma once

#include <QObject>
#include <QVariantList>

namespace norva::test {

/// What the probes of the shell's side share: the calls that reached them, each as
/// [name, arguments...], in order.
class CallRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList calls READ calls NOTIFY changed)
  public:
    explicit CallRecorder(QObject* parent) : QObject(parent) {}

    QVariantList calls() const { return m_calls; }

    Q_INVOKABLE void clear() {
        m_calls.clear();
        emit changed();
    }

  signals:
    void changed();

  protected:
    /// True only the first time, for probes that connect on request: they connect once.
    bool start_recording() {
        if (m_recording)
            return false;
        m_recording = true;
        return true;
    }

    void add(QVariantList call) {
        m_calls.append(QVariant(call));
        emit changed();
    }

    /// Records every action called on an area's recording double (`called`), as it records it.
    template <typename AreaDouble> void record_area(AreaDouble& area) {
        connect(&area, &AreaDouble::called, this, [this](const QVariantList& call) { add(call); });
    }

    /// Records every call of the action `name` of an area's recording double (the engine's own,
    /// as the area's singleton hands it out) as [name, its arguments...].
    template <typename Double> void record_area_action(const char* name) {
        auto* area = qobject_cast<Double*>(Double::create(nullptr, nullptr));
        if (!area)
            return;
        connect(area, &Double::called, this, [this, name](const QVariantList& call) {
            if (call.value(0).toString() == QLatin1String(name))
                add(call);
        });
    }

  private:
    QVariantList m_calls;
    bool m_recording = false;
};

} // namespace norva::test
