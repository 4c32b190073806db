#pragma once

#include <QByteArray>

#include <optional>

namespace norva::test {

/// Sets an environment variable for the life of the guard, then restores it.
class EnvironmentGuard {
  public:
    EnvironmentGuard(const char* name, const QByteArray& value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name))
            m_previous = qgetenv(name);
        qputenv(name, value);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;
    ~EnvironmentGuard() {
        if (m_previous)
            qputenv(m_name, *m_previous);
        else
            qunsetenv(m_name);
    }

  private:
    const char* m_name;
    std::optional<QByteArray> m_previous;
};

} // namespace norva::test
