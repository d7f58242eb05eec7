#pragma once

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/MedarbejderFletning.h"
#include "data/VistAnsat.h"
#include "pay/Loenperiode.h"
#include "platform/db/Stand.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CLoenBeregner;
class CLoenDatabase;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;
class CSettings;
class CTaellerBeregner;
class CTillaegFradragTabel;
namespace laesefejl
{
class CKoersel;
}
namespace skrivefejl
{
class CSkrivning;
}

/// The record cycle of the pay view without a display: the company's current employees,
/// an employee's periods, reading a chosen period and storing the edited current one.
class CLoenVisning
{
public:
    static constexpr const char* kMellemPerioder = "Mellem perioder";
    static constexpr const char* kIngenSlutdato = "Ingen slutdato";

    CLoenVisning(CLoenDatabase* database, const CSettings& settings);
    ~CLoenVisning();
    CLoenVisning(const CLoenVisning&) = delete;
    CLoenVisning& operator=(const CLoenVisning&) = delete;

    /// CPR number and name of every current, not stopped employee, in the query's order.
    std::vector<std::pair<std::string, std::string>> Medarbejdere(const std::string& seNr);
    /// The period selector's entries: end dates "dd-mm-yyyy" newest first, with
    /// "Mellem perioder" or "Ingen slutdato" on top for a current row without an end date.
    /// Nothing when the current row or the list could not be read (told, with the cause).
    /// vist, when given, gets the periods the list shows, for a command on them.
    [[nodiscard]] std::optional<std::vector<std::string>> Perioder(const std::string& seNr,
                                                                   const std::string& cprNr,
                                                                   VistePerioder* vist = nullptr);
    /// The chosen employees of several mode with the period dates all of them share.
    struct FlereMedarbejdere
    {
        /// CPR number and name of each chosen employee, in the chosen order, up to the
        /// first whose current row cannot be read.
        std::vector<std::pair<std::string, std::string>> medarbejdere;
        /// Every chosen employee with his current row, as a command on them checks them;
        /// those not read without a row.
        std::vector<VistAnsat> viste;
        /// The shared dates as "dd-mm-yyyy"; "" where they differ or are empty.
        std::string start;
        std::string slut;
        std::string disp;
        /// Every chosen employee's current row was read.
        bool komplet = false;
    };
    FlereMedarbejdere LaesFlere(const std::string& seNr, const std::vector<std::string>& valgte);
    /// Reads the period of a selector entry into the record and its extra record; the
    /// current row without an extra row gets one made and stored. False, told with the
    /// cause, when a row could not be read, or is not there: then nothing is stored, and
    /// record and extra are not to be used.
    [[nodiscard]] bool LaesPeriode(const std::string& seNr, const std::string& cprNr,
                                   const std::string& entry, CMedarbejderData& record,
                                   CMedarbejdereExtraData& extra);
    /// The extra row of the current row record, which had none when read under blik: made
    /// from the row and stored, unless another workstation has made one since (then that
    /// one).
    void OpretExtra(const CMedarbejderData& record, CMedarbejdereExtraData& extra,
                    const platform::db::Stand& blik);
    /// The last LaesPeriode found neither the period nor any current row of the employee,
    /// and no read failed: another copy of the program deleted the employee (told with
    /// kFindesIkke).
    bool AnsatVaek() const { return m_ansatVaek; }
    /// The last LaesPeriode found no row of the period, the employee still there, and no
    /// read failed: the period is gone (told with kFindesIkke).
    bool PeriodeVaek() const { return m_periodeVaek; }
    /// The current row by identity as the last LaesPeriode of it read it or the last Gem
    /// stored it (none before); a command on the periods shown takes it
    /// (visteperioder::Opdater).
    const std::optional<platform::db::VistRaekke>& AktuelRaekke() const { return m_aktuelRaekke; }
    /// The current row as a mark of its payslip left it.
    void AktuelRaekkeMarkeret(const platform::db::VistRaekke& raekke)
    {
        m_aktuelRaekke = raekke;
        if (m_laest && m_laest->raekke.id == raekke.id)
            m_laest->raekke = raekke;
    }
    /// %s: the CPR number as shown.
    static constexpr const char* kIkkeLaest =
        "Lønperioden for %s kunne ikke læses fra databasen og vises ikke.";
    static constexpr const char* kFindesIkke =
        "Lønperioden for %s findes ikke længere i databasen og vises ikke. Den kan være "
        "ændret fra en anden arbejdsstation.";
    /// The name and the CPR number as shown of an employee deleted elsewhere.
    static constexpr const char* kSlettet =
        "%s (%s) findes ikke længere (slettet fra en anden arbejdsstation). Ændringerne herfra "
        "er ikke gemt.";
    static constexpr const char* kIkkeGemt =
        "Lønperioden kunne ikke gemmes. Intet er gemt, og ændringerne står stadig i vinduet.";
    /// The same where the view closes whatever came of the store.
    static constexpr const char* kIkkeGemtLukkes =
        "Lønperioden kunne ikke gemmes. Intet er gemt, og ændringerne går tabt, da vinduet "
        "lukkes.";

    /// Stores the edited current period as one transaction: the pages' own writes first
    /// (lines, counter values, statistics; true when written), then the record calculated
    /// with bset = printed, the row, the counters and the extra row when it changed. Any
    /// failure stores nothing; false after a message, which says the edits are lost where
    /// the view closes (lukkes).
    bool Gem(CMedarbejderData& edited, CMedarbejdereExtraData& extra,
             const CMedarbejdereExtraData& storedExtra, bool printed,
             const std::function<bool()>& sidernesSkrivning = {}, bool lukkes = false);
    /// The statistics of a period that is not stored itself (an older or locked period),
    /// in a transaction of their own; false after a message, as Gem's.
    bool GemSider(const std::function<bool()>& sidernesSkrivning, bool lukkes = false);
    /// The last Gem found the row changed by another copy of the program since it was
    /// read, and stored nothing, with nothing left to store: the employee is gone or has
    /// another current row. The view then shows the current data.
    bool AendretAndetSted() const;
    /// The last Gem was refused for another copy's change since the read and kept the
    /// user's edit (told, naming the fields both changed with both values): the record and
    /// the extra record given hold the edit laid over what is stored now, the view's read
    /// becomes that row (GemtNu, GemtExtraNu), and the next Gem stores the edit over it.
    bool RettelserBevaret() const { return m_bevaret; }
    /// The current row and its extra row as stored now, as the last Gem that kept the
    /// user's edit read them.
    const CMedarbejderData& GemtNu() const { return m_vist; }
    const CMedarbejdereExtraData& GemtExtraNu() const { return m_gemtExtraNu; }
    /// The last Gem laid what was stored since the read into fields the user left: the
    /// record given holds them, and the view shows it again.
    bool Flettet() const { return m_flettet; }
    /// Calculates a record with the period's lines from the table.
    /// False when a row the calculation needs could not be read (told).
    [[nodiscard]] bool Beregn(CMedarbejderData& record);

    /// The calculator and the line table the pages use for their own calculations.
    CLoenBeregner* GetBeregner() const { return m_beregner.get(); }
    CTillaegFradragTabel* GetTfTabel() const { return m_tfTabel.get(); }

    /// The period lies after its disposition date: shown current rows are then locked.
    static bool ErEfterDispositionsdato(const CMedarbejderData& record);
    /// "Løn - " or the "ADVARSEL: ..." title, and the company's display text.
    std::string Titel(const std::string& seNr, const CMedarbejderData& shown, bool several);

private:
    CLoenDatabase* m_database;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CTillaegFradragTabel> m_tfTabel;
    std::unique_ptr<CLoenBeregner> m_beregner;
    std::unique_ptr<CTaellerBeregner> m_taeller;
    bool m_konflikt = false;
    bool m_bevaret = false;
    CMedarbejdereExtraData m_gemtExtraNu;
    bool m_ansatVaek = false;
    bool m_periodeVaek = false;
    std::optional<platform::db::VistRaekke> m_aktuelRaekke;
    /// The SE and CPR number m_aktuelRaekke was read or stored under.
    std::pair<std::string, std::string> m_aktuelAnsat;
    /// The current row as the view read or last stored it, as stored and as shown: a store
    /// lays the user's edit over what was stored since (medarbejderfletning).
    std::optional<medarbejderfletning::Laest> m_laest;
    CMedarbejderData m_vist;
    bool m_flettet = false;
    /// The last store's extra row took what was stored since into fields the user left.
    bool m_extraFlettet = false;

    /// Inside the store's transaction: the current row the view read (or last stored) of the
    /// employee is still his current row under the numbers shown; true for a closed period
    /// and for an employee whose current row the view has not read.
    bool AktuelSomVist(const CMedarbejderData& edited);
    /// The look the employee's current row was read and shown under.
    const platform::db::Stand& VistBlik() const;
    /// After a store refused for another copy's change, rolled back: the edit (edited,
    /// extra, edited from the rows the view read) laid over the rows as stored now, which
    /// become the view's read; modstrider gets the extra row's fields both changed. False,
    /// nothing changed, when there is nothing to store over (the row gone or replaced).
    bool BeholdRettelser(CMedarbejderData& edited, CMedarbejdereExtraData& extra,
                         const CMedarbejdereExtraData& storedExtra,
                         std::vector<fletning::Modstrid>& modstrider);
    /// Inside the store's transaction: the extra row as edited over what is stored now
    /// (CMedarbejdereExtraTabel::GemRettet), noting whether it took the other's fields.
    bool GemExtra(const CMedarbejdereExtraData& laest, CMedarbejdereExtraData& extra,
                  std::string& modstrid);
    /// The message of a failed store, with the cause of every failure of the engine since
    /// the store began (skrivning).
    void VisFejl(const std::string& fejl, const skrivefejl::CSkrivning& skrivning) const;
    /// kIkkeLaest with the causes the run kept.
    void VisLaesefejl(const std::string& cprNr, laesefejl::CKoersel& koersel) const;
};
