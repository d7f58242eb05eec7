#pragma once

#include "holiday/CFerieVaerktoej.h"
#include "holiday/CFerieregnskabData.h"

#include <memory>

class CFerieregnskabTabel;
class CFerienedskrivTabel;
class CGemtFerieregnskabTabel;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;

/// The holiday balance of one employee's pay period, one line per open accrual year:
/// computed for the current pay row, read from the saved snapshot for a closed period.
/// The caller owns the employee record, keeps it alive and sets it before every use.
class CFerieSaldo
{
public:
    explicit CFerieSaldo(CLoenDatabase* database);
    virtual ~CFerieSaldo();
    CFerieSaldo(const CFerieSaldo&) = delete;
    CFerieSaldo& operator=(const CFerieSaldo&) = delete;

    /// The record whose balance the next calls compute (not copied).
    void SetMedarbejder(CMedarbejderData* medarbejder) { m_medarbejder = medarbejder; }
    /// The lines of the record's pay period into the emptied array: computed for a current
    /// row, the saved snapshot for a closed one. False (told with the cause) when a line
    /// could not be read: the lines read are there, the others missing.
    [[nodiscard]] bool ComputeSaldi(CFerieSaldoArray& lines);
    /// Stores the lines of the record's current pay period in "GemtFerieregnskab" in place
    /// of those saved before, in one transaction; nothing unless the row is current and
    /// shows the holiday ledger. False (after a message) when nothing was changed.
    /// seneste: the employee's latest row as stored, when the caller has it already.
    bool SaveSnapshot(const CMedarbejderData* seneste = nullptr);
    /// Appends the computed lines of the record's pay period; seneste as above. False, told
    /// with the cause, when a year's ledger or the holiday-pay scheme could not be read (that
    /// year's line is then missing).
    [[nodiscard]] bool ComputeCurrent(CFerieSaldoArray& lines,
                                      const CMedarbejderData* seneste = nullptr);
    /// The saved lines of the record's pay period, in ascending year order; none when the
    /// period has no snapshot. False (told with the cause) when they could not be read.
    [[nodiscard]] bool ReadSnapshot(CFerieSaldoArray& lines);

private:
    CLoenDatabase* m_database;
    std::unique_ptr<CFerieregnskabTabel> m_regnskab;
    std::unique_ptr<CGemtFerieregnskabTabel> m_gemt;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CFerienedskrivTabel> m_nedskriv;
    CFerieVaerktoej m_vaerktoej;
    CMedarbejderData* m_medarbejder = nullptr;
};
