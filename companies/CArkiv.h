#pragma once

#include "data/CLoenDatabase.h"
#include "data/CTabel.h"
#include "platform/DateTime.h"

#include <string>
#include <vector>

class CSettings;

/// Outcome of a deletion from the archive, the row read again under the write lock.
enum class ArkivSletning
{
    Slettet,
    /// No such row any more (deleted by another workstation): nothing deleted, not told.
    Borte,
    /// Moved back to the active ones by another workstation: nothing deleted, not told.
    Aktiv,
    /// Nothing deleted; the cause has been told.
    Fejlet
};

/// What an archived company or a terminated employee is listed with.
struct ArkivLinje
{
    std::string nr;
    std::string navn;
    /// Termination date as "dd-mm-yyyy"; empty for companies and when no date is set.
    std::string dato;
};

/// The archive of companies (ophoert set) and of terminated employees (stoppet set).
class CArkiv
{
public:
    explicit CArkiv(CLoenDatabase* database);

    /// The archived companies in name order; as far as read on a database error.
    std::vector<ArkivLinje> Firmaer();
    /// Makes the archived company active again (by its name as well under the placeholder
    /// number, which several companies share); Borte when it is no longer in the archive
    /// (moved back or deleted by another workstation).
    [[nodiscard]] Raekkeudfald FlytFirmaTilbage(const std::string& seNr, const std::string& navn);
    /// Deletes the archived company, its rows in every table and its settings entry, when
    /// it is still archived under the write lock; only its own row under the placeholder
    /// number while other companies share it. The settings entry goes only once the
    /// deletion is committed; a failure is told once, naming the company and the cause.
    [[nodiscard]] ArkivSletning SletFirma(const std::string& seNr, const std::string& navn,
                                          CSettings* settings);

    /// The company's terminated employees (current rows), ordered by column 0 cpr_nr,
    /// 1 navn or 2 ophoerdato; as far as read on a database error.
    std::vector<ArkivLinje> Ophoerte(const std::string& seNr, int sortKolonne);
    /// Makes the employee active again in every row of the company; Borte when the
    /// employee is no longer among the terminated ones.
    [[nodiscard]] Raekkeudfald FlytMedarbejderTilbage(const std::string& seNr,
                                                      const std::string& cprNr);
    /// Deletes every row of the employee in the company when it is still among the
    /// terminated ones under the write lock; a failure is told once, naming the employee
    /// and the cause.
    [[nodiscard]] ArkivSletning SletMedarbejder(const std::string& seNr, const std::string& cprNr);
    /// True when the employee's latest pay period ended before the date.
    bool IkkeLoennetSiden(const std::string& seNr, const std::string& cprNr,
                          const platform::CDateTime& dato);

    /// The proposed cut-off date: the day five years before today (28 February for 29).
    static platform::CDateTime StandardSkaeringsdato(const platform::CDateTime& idag);

private:
    CLoenDatabase* m_database;
};
