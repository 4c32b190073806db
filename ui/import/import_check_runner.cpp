#include "ui/import/import_check_runner.hpp"

#include "import/import_problems.hpp"
#include "import/server_import_rows.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/import/import_check.hpp"

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace norva::ui {

ImportCheckOutcome check_server_import(Store& store, const ImportCheckRequest& request) {
    ImportCheckOutcome outcome;
    // A measure that fails says nothing here: the import itself reports what stops it.
    const Result<ServerImportRoom> room =
        measure_server_import_room(store, *request.table, request.mapping, request.defaults);
    if (room)
        outcome.room_text = to_qstring(server_import_room_text(*room));
    // The custom columns the mapping would write to, and create, within the limit.
    if (const auto columns = read_mapped_columns(store.db(), request.mapping); !columns)
        outcome.columns_refusal = to_qstring(error_message(columns.error()));
    // A mapping the import refuses as a whole ("Map a Ports column ...") has no rows to judge;
    // Import says why when it is pressed.
    const Result<ServerImportPlan> plan =
        plan_server_import(store, *request.table, request.mapping, request.defaults);
    if (!plan)
        return outcome;
    outcome.planned = true;
    outcome.problems = import_problem_list(*plan);
    outcome.preview = import_preview_list(*plan);
    if (plan->expected.skipped_invalid != 0)
        outcome.refusal_text =
            to_qstring(norva::import_refusal_text(plan->expected.skipped_invalid, plan->rows));
    outcome.skip_text = to_qstring(import_skip_choice_text(*plan));
    return outcome;
}

namespace {

ImportCheckOutcome check_over_connection(const ImportCheckRequest& request) {
    Result<ImportCheckOutcome> checked = request.connection.run<ImportCheckOutcome>(
        false, [&](Store& store) -> Result<ImportCheckOutcome> {
            return check_server_import(store, request);
        });
    if (checked)
        return std::move(*checked);
    // A store that cannot be read again judges nothing: the import's write reads it anew and
    // reports what stops it.
    return {};
}

} // namespace

ImportCheckRunner::ImportCheckRunner(QObject* parent)
    : ImportCheckRunner(&check_over_connection, parent) {}

ImportCheckRunner::ImportCheckRunner(Checker checker, QObject* parent)
    : QObject(parent), m_checker(std::move(checker)) {}

ImportCheckRunner::~ImportCheckRunner() {
    // A check still running ends on its own over its copies; its watcher goes with us, so
    // nothing is delivered to a destroyed object.
    cancel();
}

void ImportCheckRunner::start(ImportCheckRequest request) {
    request.id = ++m_last_id;
    m_wanted = request.id;
    if (!request.connection.is_own()) {
        // Nothing of an earlier check may arrive after this one.
        m_waiting.reset();
        ImportCheckOutcome outcome = m_checker(request);
        outcome.id = request.id;
        if (m_wanted == outcome.id) {
            m_wanted = 0;
            emit checked(outcome);
        }
        return;
    }
    if (m_running) {
        m_waiting.emplace(std::move(request));
        return;
    }
    run(std::move(request));
}

void ImportCheckRunner::cancel() {
    m_wanted = 0;
    m_waiting.reset();
}

void ImportCheckRunner::run(ImportCheckRequest request) {
    m_running = new Watcher(this);
    connect(m_running, &Watcher::finished, this, &ImportCheckRunner::finished);
    // The worker gets copies of everything it reads: the checker and the request.
    m_running->setFuture(QtConcurrent::run([checker = m_checker, request = std::move(request)] {
        ImportCheckOutcome outcome = checker(request);
        outcome.id = request.id;
        return outcome;
    }));
}

void ImportCheckRunner::finished() {
    Watcher* ended = std::exchange(m_running, nullptr);
    ended->deleteLater();
    if (m_waiting) {
        ImportCheckRequest next = std::move(*m_waiting);
        m_waiting.reset();
        run(std::move(next));
        return;
    }
    const ImportCheckOutcome outcome = ended->result();
    if (outcome.id == m_wanted) {
        m_wanted = 0;
        emit checked(outcome);
    }
}

} // namespace norva::ui
