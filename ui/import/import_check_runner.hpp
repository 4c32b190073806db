#pragma once

#include "import/import_connection.hpp"
#include "import/import_table.hpp"
#include "import/server_import.hpp"
#include "ui/common/import_records.hpp"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace norva::ui {

/// Everything the check of a loaded servers table needs, copied, so that it can run away from
/// the window's thread: the store is reached only through `connection`.
struct ImportCheckRequest {
    /// Told apart from every other request of the same runner; given by `start`.
    std::uint64_t id = 0;
    ImportConnection connection;
    std::shared_ptr<const ImportTable> table;
    std::vector<ServerImportTarget> mapping;
    ServerImportDefaults defaults;
};

/// What the dialog shows of a checked table, made ready for the window on the check's thread.
struct ImportCheckOutcome {
    /// The request's id, set by the runner.
    std::uint64_t id = 0;
    /// How many rows fit the inventory (empty when all do, or when it could not be measured).
    QString room_text;
    /// What Import would refuse the mapping's custom columns for ("A server table can have at
    /// most 32 custom columns"), said as soon as the table is loaded; empty when they pass.
    QString columns_refusal;
    /// The mapping could be judged row by row; otherwise nothing below holds and the dialog
    /// shows no problems, preview or offer (Import says why when it is pressed).
    bool planned = false;
    QList<ImportProblemRow> problems;
    QList<ImportPreviewRow> preview;
    QString refusal_text;
    QString skip_text;
};

/// The check itself, over `store`: the room in the inventory, the problems, the preview.
[[nodiscard]] ImportCheckOutcome check_server_import(Store& store,
                                                     const ImportCheckRequest& request);

/// Runs the checks of the import dialog: on a worker when the request has a connection of its
/// own, at once on the calling thread otherwise (the in-memory store's connection is the
/// window's, which must not be used from two threads). Only the latest request is answered:
/// `start` and `cancel` drop the answer of any check still running, so a result can never reach
/// a table or a dialog it was not made for. One check runs at a time; a request made meanwhile
/// waits for it, and only the newest of those that wait is run.
class ImportCheckRunner : public QObject {
    Q_OBJECT

  public:
    /// How a request becomes its outcome; `check_server_import` over the request's connection
    /// unless a test puts another in. Called on the check's thread.
    using Checker = std::function<ImportCheckOutcome(const ImportCheckRequest&)>;

    explicit ImportCheckRunner(QObject* parent = nullptr);
    ImportCheckRunner(Checker checker, QObject* parent);
    ~ImportCheckRunner() override;

    /// Check `request` (its id is given here); the outcome arrives through `checked`, perhaps
    /// before this returns.
    void start(ImportCheckRequest request);
    /// Forget the latest request: its outcome will never arrive.
    void cancel();
    /// A request is waiting for its outcome.
    [[nodiscard]] bool busy() const { return m_wanted != 0; }

  signals:
    /// The outcome of the latest request.
    void checked(const norva::ui::ImportCheckOutcome& outcome);

  private:
    using Watcher = QFutureWatcher<ImportCheckOutcome>;
    void run(ImportCheckRequest request);
    void finished();

    Checker m_checker;
    std::uint64_t m_last_id = 0;
    /// The id whose outcome is delivered; 0 when none is wanted.
    std::uint64_t m_wanted = 0;
    /// The check on the worker, whether its outcome is still wanted or not.
    Watcher* m_running = nullptr;
    /// The newest request made while a check was running.
    std::optional<ImportCheckRequest> m_waiting;
};

} // namespace norva::ui
