#pragma once

#include "companies/CFirmaTabeller.h"
#include "data/CLoenDatabase.h"
#include "data/CTabel.h"
#include "platform/DateTime.h"

#include <optional>
#include <string>
#include <vector>

class CSettings;

/// Outcome of a deletion from the archive, the row read again under the write lock; every
/// outcome but Slettet is told.
enum class ArkivSletning
{
    Slettet,
    /// No such row any more (deleted or renumbered by another workstation): nothing deleted.
    Borte,
    /// Moved back to the active ones by another workstation: nothing deleted.
    Aktiv,
    /// The rows are not those the archive read (changed by another workstation, or the
    /// company's employees came, went or were made again): nothing deleted.
    Aendret,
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
    /// A company's row id and its employees as the archive read them: what SletFirma
    /// checks it deletes.
    long long id = 0;
    std::optional<std::vector<FirmaAnsat>> ansatte = std::vector<FirmaAnsat>{};
    /// A company's row as the archive read it.
    platform::db::VistRaekke vist = {};
    /// Where the record of changes stood when the archive read the line: a command on it
    /// acts only while no other workstation changed anything under the company or the
    /// employee since.
    platform::db::Stand stand = {};
};

/// The archive of companies (ophoert set) and of terminated employees (stoppet set).
class CArkiv
{
public:
    explicit CArkiv(CLoenDatabase* database);

    /// The archived companies in name order, each with its row id and its employees; as far
    /// as read on a database error.
    std::vector<ArkivLinje> Firmaer();
    /// Makes the archived company the line shows (Firmaer) active again: its row by its id,
    /// still under the number shown (and the name, under the placeholder number several
    /// companies share); Borte when it is no longer in the archive as shown (moved back,
    /// deleted or given another number by another workstation), told. Only the archived
    /// flag is written: another workstation's store of the other fields since is kept, and
    /// only the flag moved out and back elsewhere after the archive's look refuses it
    /// (Fejlet, told like a failure with its cause).
    [[nodiscard]] Raekkeudfald FlytFirmaTilbage(const ArkivLinje& firma);
    /// Deletes the archived company the line shows (Firmaer), its rows in every table and
    /// its settings entry, when under the write lock its row is still there under the
    /// number shown (Borte otherwise), unchanged and still archived (Aktiv otherwise), and
    /// its employees and their rows are those read with it (Aendret otherwise); only its own
    /// row under the placeholder number while other companies share it. The settings entry
    /// goes only once the deletion is committed. Anything but Slettet is told once, a
    /// failure naming the company and the cause.
    [[nodiscard]] ArkivSletning SletFirma(const ArkivLinje& firma, CSettings* settings);

    /// The company's terminated employees (current rows), ordered by column 0 cpr_nr,
    /// 1 navn or 2 ophoerdato, each with its rows; as far as read on a database error.
    std::vector<ArkivLinje> Ophoerte(const std::string& seNr, int sortKolonne);
    /// Makes the employee the line shows (Ophoerte) active again in every row of the
    /// company, while under the write lock it is still terminated and its rows are those
    /// read with it; Borte otherwise (gone, moved back, renumbered or changed by another
    /// workstation), told.
    [[nodiscard]] Raekkeudfald FlytMedarbejderTilbage(const std::string& seNr,
                                                      const ArkivLinje& ansat);
    /// Deletes every row of the employee the line shows (Ophoerte) in the company, while
    /// under the write lock it is still terminated (Borte or Aktiv otherwise) and its rows
    /// are those read with it (Aendret otherwise). Anything but Slettet is told once, a
    /// failure naming the employee and the cause.
    [[nodiscard]] ArkivSletning SletMedarbejder(const std::string& seNr, const ArkivLinje& ansat);
    /// True when the employee's latest pay period ended before the date.
    bool IkkeLoennetSiden(const std::string& seNr, const std::string& cprNr,
                          const platform::CDateTime& dato);

    /// The proposed cut-off date: the day five years before today (28 February for 29).
    static platform::CDateTime StandardSkaeringsdato(const platform::CDateTime& idag);

private:
    CLoenDatabase* m_database;
};
