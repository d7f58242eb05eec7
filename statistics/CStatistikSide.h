#pragma once

#include "data/Blik.h"
#include "data/FeltArt.h"
#include "data/Fletning.h"
#include "statistics/CDiscoTabel.h"
#include "statistics/CStatistikTabel.h"

#include "platform/db/Stand.h"

#include <span>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;

/// What the controls of the statistics page hold: texts as typed, list positions (-1 for
/// no selection).
struct CStatistikSideFelter
{
    /// Workplace code before 2008, production-unit number after.
    std::string arbejdssted;
    int vilkaar = -1;
    /// The older DISCO code and the DISCO-08 code, each with its text after two blanks.
    std::string disco;
    std::string disco08;
    int jobstatus = -1;
    std::string normaluge;
    std::string feriedageaar;
    /// The special holiday allowance: an entry (0 "1 %", 1 "1,5 %", 2 "2 %") or a text.
    int saerligf = -1;
    std::string saerligfTekst;
    int stbededag = -1;
};

/// The rules of the statistics page of the employee data sheet: the attributes in force
/// at the start of the period shown, and storing what the user changes as a row valid
/// from that day.
class CStatistikSide
{
public:
    static constexpr const char* kSaerligf[] = {"1 %", "1,5 %", "2 %"};
    /// The labels of the typed numbers, as the page and the refusals of the file name them.
    static constexpr const char* kNormaluge =
        "Antal normaltimer pr. uge (kun hvis medarbejderen er fastlønnet)";
    static constexpr const char* kFeriedage =
        "Antal feriedage pr. år (kun hvis medarbejderen har ferie med løn)";
    static constexpr const char* kSaerligfLabel =
        "Særlig feriegodtgørelse (%) (kun hvis medarbejderen har ferie med løn)";
    static constexpr int kJobstatus[] = {1, 3, 5, 9};
    /// The texts of the terms of employment 1 to 3 and of the job statuses of kJobstatus.
    static constexpr const char* kVilkaarTekster[] = {"Funktionær", "Arbejder, funktionærlignende",
                                                      "Arbejder, i øvrigt"};
    static constexpr const char* kJobstatusTekster[] = {
        "Elever og lærlinge", "Ledere og mellemledere", "Medarbejdere med særligt ansvar",
        "Øvrige/almindelige medarbejdere"};
    /// The choices of the Great Prayer Day supplement, stored as 1 to 4.
    static constexpr const char* kStoreBededagTekster[] = {
        "Udbetales to gange årligt (maj og august måned)", "Udbetales hver lønperiode",
        "Er indarbejdet i lønnen og kan ikke indberettes særskilt",
        "Medarbejder er ikke berettiget til et løntillæg"};
    /// The text of a code; empty for a code without one.
    static std::string VilkaarTekst(int vilkaar);
    static std::string JobstatusTekst(int jobstatus);

    explicit CStatistikSide(CLoenDatabase* database);

    /// Fills the fields for the record's period; hasPeriod is false for a record without
    /// an end date; periodCount is the number of the employee's periods.
    void Load(const CMedarbejderData& record, bool hasPeriod, int periodCount,
              CStatistikSideFelter& felter);
    /// The number of the employee's periods; 0 without a database or when they cannot be
    /// counted.
    int CountPeriods(const CMedarbejderData& record);
    /// Stores the fields as the row of the period when they differ from the row in
    /// force; incomplete fields delete the row made for this very period. Nothing unless
    /// loaded. One transaction (Skriv); false when it failed or was refused (nothing is
    /// changed; felter keep the typing, refused as Skriv leaves them). Stored, felter show
    /// the row in force as stored (Gemt).
    bool Save(const CMedarbejderData& record, CStatistikSideFelter& felter);
    /// The fields differ from what the load showed: Save would write, or they are
    /// incomplete and Save cannot store them (Mangler names what they lack).
    bool HarAendringer(const CMedarbejderData& record, const CStatistikSideFelter& felter) const;
    /// The names of the required fields that edited, incomplete fields lack, joined for a
    /// message ("Jobstatus", "Ansættelsesvilkår og Jobstatus"); "" when the fields are
    /// complete or as loaded, or when an incomplete store deletes the period's own row.
    std::string Mangler(const CMedarbejderData& record, const CStatistikSideFelter& felter) const;
    /// The writes of Save inside the caller's transaction. The row in force is read again
    /// there: what another workstation stored since the load is kept, and only the fields
    /// the user changed are written over it. False on an engine failure, and when the row
    /// the page showed was deleted elsewhere (told with kFindesIkke) or now stands under
    /// another employee or company (told with kAendret). A field the user changed whose
    /// column another workstation changed too since the page's look is refused and told:
    /// the row as it stands then becomes the page's read, felter show it in the fields the
    /// user left and keep the typing in the others, and the next store writes the typing.
    /// Gemt follows once the caller's transaction is committed.
    [[nodiscard]] bool Skriv(const CMedarbejderData& record, CStatistikSideFelter& felter);
    static constexpr const char* kFindesIkke =
        "Statistik-oplysningerne findes ikke længere i databasen (slettet fra en anden "
        "arbejdsstation). Ændringerne på siden \"Statistik\" er ikke gemt.";
    static constexpr const char* kAendret =
        "Statistik-oplysningerne er ændret fra en anden arbejdsstation, efter at de blev vist "
        "her. Ændringerne på siden \"Statistik\" er ikke gemt.";
    static constexpr const char* kIkkeGemt =
        "Statistik-oplysningerne kunne ikke gemmes. Intet er gemt.";
    /// After a committed Skriv of felter: the row in force is read again under a new look,
    /// in one step, and felter show it (what another workstation stored in a field the user
    /// left included), so that the next store measures the user's change from what is
    /// shown. Fields that lack what a store needs were not stored and stay as typed.
    void Gemt(const CMedarbejderData& record, CStatistikSideFelter& felter);
    void ResetLoaded() { m_loaded = false; }

    bool IsLoaded() const { return m_loaded; }
    /// The period lies before 2008 (workplace code), before 2010 (older DISCO code
    /// offered), in 2024 or later (Great Prayer Day supplement).
    bool ArbejdsstedMode() const { return m_arbejdssted; }
    /// The kind of the workplace field: Danmarks Statistik's five-digit workplace code, or
    /// the production unit number of the income report's record.
    CFeltArt ArbejdsstedArt() const
    {
        return m_arbejdssted ? CFeltArt::Cifre(5) : CFeltArt::PNummer();
    }
    /// The kinds of the weekly hours and the yearly holiday days.
    static CFeltArt NormalugeArt() { return CFeltArt::Antal(0, 168); }
    static CFeltArt FeriedageArt() { return CFeltArt::Antal(0, 366); }
    /// The special holiday allowance is a percentage, chosen or typed ("1,75" or "1,75 %").
    static CFeltArt SaerligfArt() { return CFeltArt::Procent(); }
    /// The message for a typed special holiday allowance that is no percentage the field
    /// takes; nothing when it is one. The page keeps the value it had for such a text.
    static std::optional<std::string> SaerligfFejl(const CStatistikSideFelter& felter);
    bool GammelDiscoMode() const { return m_gammelDisco; }
    bool StoreBededagMode() const { return m_storeBededag; }
    /// The older DISCO row is shown: older-code mode, or the row in force has an old code.
    bool ShowGammelDisco() const { return m_gammelDisco || !m_laest.data.disco.empty(); }
    bool HasPeriod() const { return m_hasPeriod; }
    const std::string& Info() const { return m_info; }
    /// True once per load when the warning about the first period is due.
    bool TakeWarning();
    const CStatistikData& Loaded() const { return m_laest.data; }

    /// The code with its text after two blanks ("" for no code).
    std::string DiscoTekst(bool gammel, const std::string& code);
    /// The DISCO-08 proposal for an older code: the code with its text, "" when the
    /// conversion key has no pair.
    std::string ForeslaaDisco08(const std::string& gammelKode);
    /// True when no conversion key is installed (the table of pairs is empty); false when
    /// the table cannot be counted.
    bool HarIngenKonvertering();

private:
    /// The percentage of the special holiday allowance as typed, without its '%'.
    static std::string SaerligfTal(const CStatistikSideFelter& felter);

    enum class Handling
    {
        Intet,
        Slet,
        Opdater,
        Tilfoej,
        /// Edited but incomplete: nothing can be stored.
        Mangler
    };
    /// What a store of the fields does to the employee's rows.
    struct Plan
    {
        Handling handling = Handling::Intet;
        CStatistikData raekke;
        /// The labels of the required fields that are empty.
        std::vector<std::string> mangler;
        /// A field the user changed that another workstation changed too: nothing is
        /// written (fletning::ModstridTekst names it).
        std::string modstrid;
        /// The columns another workstation changed after the page's look, when merged.
        std::vector<std::string> andre;
    };
    /// The fields both the user (felter against what the page showed) and another
    /// workstation (gemt, the row as it stands, shown; its column among andre) changed, to
    /// different values: each by its label, with both values as the page shows them.
    std::vector<fletning::Modstrid> Modstrider(const CStatistikSideFelter& felter,
                                               const CStatistikSideFelter& gemt,
                                               std::span<const std::string> andre) const;
    /// nu, when given, is the row in force as it stands now: the plan then writes the
    /// fields the user changed over it.
    Plan Planlaeg(const CMedarbejderData& record, const CStatistikSideFelter& felter,
                  const CStatistikData* nu = nullptr) const;
    enum class Skrivning
    {
        Gjort,
        /// The engine failed (told by the caller, with its cause).
        Fejlet,
        /// Refused for a reason of its own, told.
        Afvist
    };
    Skrivning SkrivRaekker(const CMedarbejderData& record, CStatistikSideFelter& felter);
    /// After a refusal: laest becomes the page's read and what it shows; the fields the user
    /// left as shown show it, the others keep the typing.
    void VisIgen(blik::Vist<CStatistikData> laest, CStatistikSideFelter& felter);
    /// The row the fields give, as Save would build it.
    CStatistikData Byg(const CStatistikSideFelter& felter) const;
    /// The required fields the row lacks in the current modes.
    std::vector<std::string> Mangler(const CStatistikData& row) const;
    void Show(const CStatistikData& row, CStatistikSideFelter& felter);
    void ReadLoaded(const CMedarbejderData& record);

    CLoenDatabase* m_database;
    CStatistikTabel m_statistik;
    CDiscoTabel m_disco;
    CDisco08Tabel m_disco08;
    CDiscoKonvTabel m_konv;
    /// The row in force as last read, with the look it was read under.
    blik::Vist<CStatistikData> m_laest;
    /// The fields as the last read showed them.
    CStatistikSideFelter m_vist;
    bool m_loaded = false;
    bool m_hasPeriod = false;
    bool m_arbejdssted = false;
    bool m_gammelDisco = false;
    bool m_storeBededag = false;
    bool m_warning = false;
    std::string m_info;
};
