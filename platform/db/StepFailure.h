#pragma once

#include <optional>
#include <string>

struct sqlite3_stmt;

/// Planned engine failures, for tests that prove what a run does when a read fails: a
/// damaged page, a disk that fails, a lock held elsewhere. Every step of a statement in the
/// database layer goes through Step(); while no failure is planned that is sqlite3_step.
namespace platform::db
{

struct StepFailure
{
    /// Part of the statement's SQL text as the engine holds it (case-insensitive).
    std::string sqlPart;
    /// When not empty: only statements with this text among their bound values.
    std::string boundValue;
    /// The SQLite result code the step gives (SQLITE_IOERR, SQLITE_CORRUPT, SQLITE_BUSY...).
    int sqliteCode = 0;
    /// The first matching step that fails, counted from 1.
    int nth = 1;
    /// How many matching steps fail from there; 0: every one.
    int times = 0;
    /// Only statements that write (not a read, nor BEGIN, COMMIT or ROLLBACK): "the first
    /// write" of a change, whatever its table.
    bool writesOnly = false;
};

/// Plans a failure (nullopt: none), replacing the one planned before, and restarts the count.
void PlanStepFailure(std::optional<StepFailure> failure);
/// How many steps the planned failure has failed so far.
int FailedSteps();

/// sqlite3_step, unless a planned failure matches this step.
int Step(sqlite3_stmt* stmt);

/// Plans a failure for its own lifetime.
class CPlannedStepFailure
{
public:
    explicit CPlannedStepFailure(StepFailure failure) { PlanStepFailure(std::move(failure)); }
    ~CPlannedStepFailure() { PlanStepFailure(std::nullopt); }
    CPlannedStepFailure(const CPlannedStepFailure&) = delete;
    CPlannedStepFailure& operator=(const CPlannedStepFailure&) = delete;
};

} // namespace platform::db
