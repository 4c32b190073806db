#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace norva::test {

/// Every address the engine's items ask the network for (a picture a text names as markup,
/// a source), heard before anything leaves: each request is answered with an empty local
/// reply. The engine's picture loader asks from a thread of its own, so the list is locked.
class NetworkProbe : public QObject {
    Q_OBJECT
  public:
    NetworkProbe(QQmlEngine& engine, QObject* parent)
        : QObject(parent), m_log(std::make_shared<Log>()), m_factory(m_log) {
        engine.setNetworkAccessManagerFactory(&m_factory);
    }

    /// The addresses asked for since the last `clear`, in order.
    Q_INVOKABLE QStringList requested() const {
        QMutexLocker lock(&m_log->mutex);
        return m_log->urls;
    }

    Q_INVOKABLE void clear() {
        QMutexLocker lock(&m_log->mutex);
        m_log->urls.clear();
    }

  private:
    struct Log {
        QMutex mutex;
        QStringList urls;
    };

    class RecordingManager : public QNetworkAccessManager {
      public:
        RecordingManager(std::shared_ptr<Log> log, QObject* parent)
            : QNetworkAccessManager(parent), m_log(std::move(log)) {}

      protected:
        QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                     QIODevice* outgoing) override {
            {
                QMutexLocker lock(&m_log->mutex);
                m_log->urls.append(request.url().toString());
            }
            return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl("data:,")),
                                                        outgoing);
        }

      private:
        std::shared_ptr<Log> m_log;
    };

    class Factory : public QQmlNetworkAccessManagerFactory {
      public:
        explicit Factory(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
        QNetworkAccessManager* create(QObject* parent) override {
            return new RecordingManager(m_log, parent);
        }

      private:
        std::shared_ptr<Log> m_log;
    };

    std::shared_ptr<Log> m_log;
    Factory m_factory;
};

} // namespace norva::test
