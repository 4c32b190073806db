#include "ui/import/import_file_loader.hpp"

#include "import/read_import_file.hpp"
#include "ui/import/import_mapping.hpp"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace norva::ui {

ImportLoadOutcome load_import_table(const ImportFileLoader::PathReader& reader,
                                    const std::filesystem::path& path, bool sites,
                                    std::vector<CustomColumn> columns,
                                    const ImportFileLoader::Recall& recall) {
    ImportLoadOutcome outcome;
    outcome.sites = sites;
    ImportResult<ImportTable> read = reader(path);
    if (!read) {
        outcome.error = import_error_message(read.error());
        return outcome;
    }
    auto table = std::make_shared<const ImportTable>(std::move(*read));
    outcome.targets = sites ? guess_site_import_targets(table->headers)
                            : guess_server_import_targets(*table, columns);
    if (recall) {
        outcome.recall_asked = true;
        outcome.recalled = recall(*table, columns);
    }
    outcome.table = std::move(table);
    outcome.columns = std::move(columns);
    return outcome;
}

ImportFileLoader::ImportFileLoader(QObject* parent)
    : ImportFileLoader(Reader([](const std::filesystem::path& path, platform::ProcessStop& stop) {
                           return read_import_file(path, &stop);
                       }),
                       parent) {}

ImportFileLoader::ImportFileLoader(Reader reader, QObject* parent)
    : QObject(parent), m_reader(std::move(reader)) {}

ImportFileLoader::~ImportFileLoader() {
    // A read still running is stopped and ends on its own; the watchers (our children) go
    // with us, so nothing is delivered to a destroyed object.
    cancel();
}

void ImportFileLoader::start(const std::filesystem::path& path, bool sites,
                             std::vector<CustomColumn> columns, Recall recall) {
    cancel();
    Request request{path, sites, std::move(columns), std::move(recall)};
    if (m_stopping > 0) {
        // The stopped read's child is being killed; this one starts when it has ended.
        m_waiting = std::move(request);
        return;
    }
    launch(std::move(request));
}

void ImportFileLoader::launch(Request request) {
    auto* watcher = new Watcher(this);
    m_current = watcher;
    m_current_stop = std::make_shared<platform::ProcessStop>();
    connect(watcher, &Watcher::finished, this, [this, watcher] { finished(watcher); });
    // The worker gets copies of everything it reads: the reader, the request and the stop.
    watcher->setFuture(QtConcurrent::run(
        [reader = m_reader, request = std::move(request), stop = m_current_stop]() mutable {
            // Every read ends in an outcome, so the dialog never waits on one that failed
            // without a word (a file too large for the memory left, say).
            try {
                return load_import_table(
                    [&](const std::filesystem::path& path) { return reader(path, *stop); },
                    request.path, request.sites, std::move(request.columns), request.recall);
            } catch (const std::exception&) {
                ImportLoadOutcome refused;
                refused.sites = request.sites;
                refused.error = import_error_message(ImportError{ImportErrorKind::Read, {}});
                return refused;
            }
        }));
}

void ImportFileLoader::cancel() {
    m_waiting.reset();
    if (!m_current)
        return;
    // The watcher stays until its read ends, but is no longer the one whose result counts.
    Watcher* superseded = std::exchange(m_current, nullptr);
    std::exchange(m_current_stop, nullptr)->stop();
    disconnect(superseded, &Watcher::finished, this, nullptr);
    if (superseded->isFinished()) {
        superseded->deleteLater();
        return;
    }
    ++m_stopping;
    connect(superseded, &Watcher::finished, this, [this, superseded] { ended(superseded); });
}

void ImportFileLoader::ended(Watcher* watcher) {
    watcher->deleteLater();
    if (--m_stopping > 0 || !m_waiting)
        return;
    Request request = std::move(*m_waiting);
    m_waiting.reset();
    launch(std::move(request));
}

void ImportFileLoader::finished(Watcher* watcher) {
    if (watcher != m_current)
        return;
    m_current = nullptr;
    m_current_stop.reset();
    watcher->deleteLater();
    emit loaded(watcher->result());
}

} // namespace norva::ui
