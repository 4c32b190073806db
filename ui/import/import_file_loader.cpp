#include "ui/import/import_file_loader.hpp"

#include "import/read_import_file.hpp"
#include "ui/import/import_mapping.hpp"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace norva::ui {

ImportLoadOutcome load_import_table(const ImportFileLoader::Reader& reader,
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
    : ImportFileLoader([](const std::filesystem::path& path) { return read_import_file(path); },
                       parent) {}

ImportFileLoader::ImportFileLoader(Reader reader, QObject* parent)
    : QObject(parent), m_reader(std::move(reader)) {}

ImportFileLoader::~ImportFileLoader() {
    // A read still running finishes on its own; the watchers (our children) go with us, so
    // nothing is delivered to a destroyed object.
    cancel();
}

void ImportFileLoader::start(const std::filesystem::path& path, bool sites,
                             std::vector<CustomColumn> columns, Recall recall) {
    cancel();
    auto* watcher = new Watcher(this);
    m_current = watcher;
    connect(watcher, &Watcher::finished, this, [this, watcher] { finished(watcher); });
    // The worker gets copies of everything it reads: the reader, the path, the columns and
    // the recall.
    watcher->setFuture(
        QtConcurrent::run([reader = m_reader, path, sites, columns = std::move(columns),
                           recall = std::move(recall)]() mutable {
            // Every read ends in an outcome, so the dialog never waits on one that failed
            // without a word (a file too large for the memory left, say).
            try {
                return load_import_table(reader, path, sites, std::move(columns), recall);
            } catch (const std::exception&) {
                ImportLoadOutcome refused;
                refused.sites = sites;
                refused.error = import_error_message(ImportError{ImportErrorKind::Read, {}});
                return refused;
            }
        }));
}

void ImportFileLoader::cancel() {
    if (!m_current)
        return;
    // The watcher stays until its read ends, but is no longer the one whose result counts.
    Watcher* superseded = std::exchange(m_current, nullptr);
    disconnect(superseded, &Watcher::finished, this, nullptr);
    connect(superseded, &Watcher::finished, superseded, &QObject::deleteLater);
    if (superseded->isFinished())
        superseded->deleteLater();
}

void ImportFileLoader::finished(Watcher* watcher) {
    if (watcher != m_current)
        return;
    m_current = nullptr;
    watcher->deleteLater();
    emit loaded(watcher->result());
}

} // namespace norva::ui
