#pragma once

#include "data/CMedarbejderTabeller.h"
#include "data/VistAnsat.h"

#include "platform/DateTime.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CUdvaelgelse;

/// One row of the employee list.
struct AnsatRaekke
{
    /// As stored (ten digits, or the identification number of a foreign employee).
    std::string cprNr;
    std::string medarbNr;
    std::string navn;
    /// Created as a foreign employee without CPR number.
    bool udland = false;
    /// The employee's current row as the list read it: what a command on the row checks
    /// it acts on.
    platform::db::VistRaekke vist = {};

    VistAnsat Vist() const { return {cprNr, navn, vist}; }
};

/// The groups the list's combo box selects or deselects.
enum class AnsatGruppe
{
    Ingen,
    Alle,
    Dato,
    Afdeling,
    Maanedsloennede,
    FjortenDages,
    Ugeloennede,
    Loesarbejdere,
    Fastloennede,
    Timeloennede,
    Akkordloennede
};

/// One entry of the group combo box.
struct GruppeEntry
{
    std::string tekst;
    AnsatGruppe gruppe = AnsatGruppe::Ingen;
    /// "Tilvælg" selects, "Fravælg" deselects.
    bool tilvaelg = true;
};

/// Which buttons of the list are enabled for a number of selected rows.
struct AnsatKnapper
{
    /// "&Vælg", "&Slet", the period start, the archive move and the payslip outputs.
    bool medValgte = false;
    /// "&Årstotaler".
    bool enValgt = false;
    /// "&Skift CPR-nummer": shown and enabled together.
    bool skiftCpr = false;
};

/// Outcome of looking for a CPR number among a company's employees.
enum class CprOpslag
{
    Fri,
    Brugt,
    /// The statement could not be run; the user has been told.
    Fejl
};

/// The employee list's work on the database: the active employees of one company, the
/// groups of the combo box, and the maintenance commands (new, delete, change CPR number,
/// move to the terminated employees).
class CAnsatListe
{
public:
    CAnsatListe(CLoenDatabase* db, std::string seNr);

    const std::string& GetSeNr() const { return m_seNr; }
    void SetSeNr(const std::string& seNr) { m_seNr = seNr; }

    // The list.

    /// A sort column outside 0..2 becomes 0 (CPR number).
    static int NormalizeSort(int kolonne);
    /// The sort column stored under "2" in "SettingsExtra"; missing or empty gives 0.
    int ReadSortColumn();
    void StoreSortColumn(int kolonne);
    /// The company's current, active employees in list order, each with its row: by CPR
    /// number (0), by employee number (1; numbers read as decimal, among equal numbers the
    /// one read later first) or by name (2). Nothing when the statement cannot be opened or
    /// the rows not read (the user has been told); a database error while reading keeps the
    /// rows read so far.
    std::optional<std::vector<AnsatRaekke>> Hent(int sortKolonne);

    // Groups and buttons.

    /// The combo entries in order; the department entries only when the company has
    /// departments.
    static std::vector<GruppeEntry> GruppeEntries(bool afdelinger);
    /// True when the record belongs to a pay-type group, or the group is "alle".
    static bool MatchesGroup(AnsatGruppe gruppe, const CMedarbejderData& record);
    /// CPR numbers of the company's current rows in the pay-type group; empty after a
    /// database error.
    std::vector<std::string> CprNumreIGruppe(AnsatGruppe gruppe);
    /// CPR numbers of the company's current rows in the departments of the selection
    /// (dialog 114 in the mode "kun afdeling"); empty when the selection gives no statement
    /// or it cannot be opened.
    std::vector<std::string> CprNumreIAfdelinger(const CUdvaelgelse& udvalg);
    /// True when the date of the employee's period that the selection's date basis names
    /// lies in its interval (both ends included), its month or its chosen dates.
    static bool MatchesDato(const CUdvaelgelse& udvalg, const CMedarbejderData& record);
    /// Of the given CPR numbers, those whose latest period (the current row, or the last
    /// closed period when the current row has no start date) matches the selection;
    /// employees that cannot be read are not chosen and are named, with the cause, in one
    /// warning.
    std::vector<std::string> CprNumreIDatoUdvalg(const CUdvaelgelse& udvalg,
                                                 const std::vector<std::string>& cprNumre);
    static AnsatKnapper Knapper(int valgte, bool enkeltUdlaending);

    // Commands.

    /// Looks for the number among the company's current rows (kunNyeste) or all rows.
    CprOpslag FindCpr(const std::string& cprNr, bool kunNyeste);
    /// Creates the employee in one transaction: when the company exists and the number has
    /// no current row (both looked up inside the transaction; told, and nothing written,
    /// when not), the rows the company still holds under the number are deleted, then the
    /// current row and its extra row are added. The employee number of the new row, or
    /// nothing when nothing was written. tilpas, when
    /// given, changes the new row before it and its extra row are written.
    std::optional<std::string> OpretMedarbejder(
        const std::string& cprNr, bool udland, const platform::CDateTime& foedsel,
        const std::function<void(CMedarbejderData&)>& tilpas = {});
    /// The employee's current row as it is now (a row the list adds itself); nothing when
    /// there is none or it cannot be read.
    std::optional<platform::db::VistRaekke> LaesVist(const std::string& cprNr);

    // The commands on a chosen employee act only on the employee as the list showed him: his
    // row, every field as read, still under the number shown (read again inside the
    // change's transaction). Borte when it is gone, Aendret when another workstation changed
    // it or gave the number to another employee; each told, naming him as shown
    // (FortaelVistUdfald).

    /// Deletes every row of the employee under the number shown, in one transaction.
    [[nodiscard]] VistUdfald SletMedarbejder(const VistAnsat& ansat);
    /// Re-keys every table of the company from the number shown to the new number, in one
    /// transaction, while the row shown is still the employee's current row under that
    /// number (its other fields may have changed).
    [[nodiscard]] VistUdfald SkiftCpr(const VistAnsat& ansat, const std::string& nyCpr);
    /// Of the given CPR numbers, those whose current active row has no termination date;
    /// nothing when the statement could not be opened.
    std::optional<std::vector<std::string>> UdenOphoersdato(
        const std::vector<std::string>& cprNumre);
    /// Marks the employee's current row stopped.
    [[nodiscard]] VistUdfald FlytTilOphoerte(const VistAnsat& ansat);
    /// Of the given employees, those whose payslip is not marked printed while their
    /// current period has a start date.
    int CountIkkeUdskrevne(const std::vector<std::string>& cprNumre);

private:
    CLoenDatabase* m_db;
    std::string m_seNr;
};
