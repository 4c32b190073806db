#pragma once

#include "import/import_table.hpp"
#include "platform/limited_process.hpp"
#include "servers/servers.hpp"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva::ui {

/// A file read for the import dialog, with its proposed mapping, or why it was refused.
struct ImportLoadOutcome {
    bool sites = false;
    /// The reader's refusal as the user reads it; empty when the file was read.
    std::string error;
    std::shared_ptr<const ImportTable> table;
    /// The server columns the proposal was made against (servers only).
    std::vector<CustomColumn> columns;
    /// One proposed place in the kind's choice list per column.
    std::vector<std::size_t> targets;
    /// The read also looked for the mapping last imported with the table's header row.
    bool recall_asked = false;
    /// That mapping's places in the choice list, when one is kept and can be shown whole.
    std::optional<std::vector<std::size_t>> recalled;
};

/// Reads import files on a worker thread, so that a large workbook never stalls the window.
/// Only the most recent read is delivered: starting a new one or calling `cancel` stops any
/// read still running (a workbook's reading child is killed) and drops its result. A new read
/// starts once the stopped one has ended, so that two never run side by side. Results arrive
/// through `loaded`, on this object's thread.
class ImportFileLoader : public QObject {
    Q_OBJECT

  public:
    /// How a file becomes a table, ending early when its stop is stopped; `read_import_file`
    /// unless a test puts another in.
    using Reader = std::function<ImportResult<ImportTable>(const std::filesystem::path&,
                                                           platform::ProcessStop&)>;
    /// A reader with its stop bound.
    using PathReader = std::function<ImportResult<ImportTable>(const std::filesystem::path&)>;
    /// The places of the mapping kept for a table's header row, found on the read's thread
    /// (reading the header row of a long cell is no work for the window's thread).
    using Recall = std::function<std::optional<std::vector<std::size_t>>(
        const ImportTable&, const std::vector<CustomColumn>&)>;

    explicit ImportFileLoader(QObject* parent = nullptr);
    ImportFileLoader(Reader reader, QObject* parent);
    ~ImportFileLoader() override;

    /// Read `path` and propose a mapping for a site or a server import (against `columns`), and
    /// look for the mapping kept for its header row with `recall` when one is given.
    void start(const std::filesystem::path& path, bool sites, std::vector<CustomColumn> columns,
               Recall recall = {});
    /// Stop the read in progress, if any, and forget one waiting to start: no result of
    /// theirs will arrive.
    void cancel();
    /// A read is in progress or waiting to start, and its result still wanted.
    [[nodiscard]] bool busy() const { return m_current != nullptr || m_waiting.has_value(); }

  signals:
    /// The most recent read finished (successfully or not).
    void loaded(const norva::ui::ImportLoadOutcome& outcome);

  private:
    using Watcher = QFutureWatcher<ImportLoadOutcome>;
    struct Request {
        std::filesystem::path path;
        bool sites = false;
        std::vector<CustomColumn> columns;
        Recall recall;
    };
    void launch(Request request);
    void finished(Watcher* watcher);
    /// A stopped read has ended: the read waiting for it may start.
    void ended(Watcher* watcher);

    Reader m_reader;
    Watcher* m_current = nullptr;
    std::shared_ptr<platform::ProcessStop> m_current_stop;
    /// Stopped reads whose workers have not ended yet.
    int m_stopping = 0;
    std::optional<Request> m_waiting;
};

/// Read and propose, as the worker thread does: the table, its targets and, with `recall`, the
/// mapping kept for its header row.
[[nodiscard]] ImportLoadOutcome load_import_table(const ImportFileLoader::PathReader& reader,
                                                  const std::filesystem::path& path, bool sites,
                                                  std::vector<CustomColumn> columns,
                                                  const ImportFileLoader::Recall& recall = {});

} // namespace norva::ui
