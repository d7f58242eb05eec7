#pragma once

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/Lagring.h"

#include <optional>
#include <string>

class CLoenDatabase;
class CLoenVisning;
class CSettings;

/// What the period store asks of the screen that shows the period: its pages, the rows the
/// pages keep of their own, and the places outside the pages that show name and number.
class IPeriodeSkaerm
{
public:
    /// A page whose own edits lack required fields.
    struct Mangler
    {
        int side = 0;
        std::string caption;
        /// The missing fields, as the message names them.
        std::string felter;
    };
    /// What changed on the pages besides the record, found as the pages were copied.
    struct SideAendringer
    {
        bool linjer = false;
        bool skattekort = false;
        bool statistik = false;
        bool taeller = false;
    };

    virtual ~IPeriodeSkaerm() = default;

    /// The field being typed in gives up its edit, as if it had been left.
    virtual void CommitPendingEdits() = 0;
    /// True when every field takes its text; else the refused one is named and keeps the
    /// focus.
    virtual bool FelterGodkendt() = 0;
    /// The first page whose own edits lack required fields; nullopt when none does.
    virtual std::optional<Mangler> OwnChangesMissing() = 0;
    /// Shows the page (to have its missing fields filled in).
    virtual void ShowPage(int side) = 0;
    /// Drops the own edits of one page, or of every page.
    virtual void DiscardPageOwnChanges(int side) = 0;
    virtual void DiscardOwnChanges() = 0;
    /// The pages keep own edits not yet stored.
    virtual bool HasOwnChanges() = 0;
    /// Writes the pages' own rows (an older or locked period); true when written.
    virtual bool WriteOwn() = 0;
    /// The pages' own rows were stored.
    virtual void OwnStored() = 0;

    /// Several employees are shown: the edits go to each of them.
    virtual void ApplyToEmployees() = 0;
    /// Copies the pages of the current period into the records and tells what else changed.
    virtual SideAendringer SavePages(CMedarbejderData& record, CMedarbejdereExtraData& extra) = 0;
    /// Writes the rows the pages of the current period keep (lines, counters, statistics);
    /// true when written. Called inside the store's transaction.
    virtual bool WritePageRows() = 0;
    /// The current period and its pages' rows were stored.
    virtual void PageRowsStored() = 0;

    /// The employee's name or number, shown outside the pages, goes back to the stored.
    virtual void ShowName(const std::string& cprNr, const std::string& navn) = 0;
    virtual void ShowEmployeeNumber(const std::string& cprNr, const std::string& medarbnr) = 0;
    /// Shows what is stored for the shown employee again.
    virtual void ReloadEmployee() = 0;
    /// Shows the period as edited again (the record and extra record given), where a
    /// refused store laid the user's edit over what is stored now: the pages that keep rows
    /// of their own keep their edits as they are.
    virtual void ShowEdited(const CMedarbejderData& record,
                            const CMedarbejdereExtraData& extra) = 0;
};

/// The pay view's period store without a display: the shown period as edited and as stored,
/// and the rules of storing it. Whether the edits are stored is asked (platform::ui) as the
/// settings say; a field that does not take its text stores nothing, unless the view is
/// closing and cannot stay; a page's own edits that lack fields are asked about before any
/// store.
class CPeriodeLager
{
public:
    /// What a store came to: stored (also when nothing was left to store, or another copy
    /// of the program deleted or replaced the row, told and its data shown), refused (a
    /// field, a page to fill in first, or another copy's change to the fields, told with the
    /// edit kept over what it stored), failed (told with the cause) or cancelled; only Gemt
    /// stored.
    using Udfald = lagring::Udfald;
    /// A close the user may call off keeps the view where its store left edits unstored;
    /// one that cannot be refused (the program must end) closes whatever its store came to.
    using Lukning = lagring::Lukning;

    CPeriodeLager(CLoenDatabase& db, const CSettings& settings, CLoenVisning& visning,
                  IPeriodeSkaerm& skaerm);

    /// Reads the period of a selector entry; it is then shown and stored alike, and locked
    /// when it is current and after its disposition date. False (told) when it cannot be
    /// read: the period shown before stays, as it was edited.
    [[nodiscard]] bool LaesPeriode(const std::string& seNr, const std::string& cprNr,
                                   const std::string& entry);

    /// Stores the edits of what is shown; ask: the question of the settings, printed: the
    /// current row is stored as printed. False when the edits stay unstored (refused,
    /// failed or "Annuller"); they stay shown.
    bool Gem(bool ask, bool printed);
    /// The same before a change of employee or period, which reads its own row afterwards.
    bool GemFoerSkift();
    /// The store a close of the view does, and whether the view then closes: where it can
    /// stay, only when nothing was left unstored; it stays after a refused field, a page to
    /// fill in, a store refused for another copy's change, a failed write or "Annuller",
    /// with the edits shown. A close that cannot be
    /// refused stores what it can (a refused field keeps its stored value, a page lacking
    /// fields lets its edits go, told) and closes.
    [[nodiscard]] bool GemFoerLukning(Lukning lukning)
    {
        return lagring::Lukker(GemVedLukning(lukning), lukning);
    }
    /// The same store, and what it came to.
    [[nodiscard]] Udfald GemVedLukning(Lukning lukning);

    /// The shown employee was deleted by another copy of the program: nothing of him is
    /// shown, stored or output any more; his edits are let go.
    void Glem();

    /// Several employees are shown instead of one period.
    void SetFlere(bool flere) { m_flere = flere; }
    /// Whether the pages show the current period to edit (not an older one, not a reload).
    void SetAktuelVist(bool vist) { m_aktuelVist = vist; }
    bool AktuelVist() const { return m_aktuelVist; }
    bool Laast() const { return m_laast; }
    /// The user unlocks the shown period after its disposition date.
    void LaasOp() { m_laast = false; }
    /// The name of the employee was edited on the pages and shown outside them.
    void NavnVist(const std::string& cprNr, const std::string& navn = {})
    {
        m_navneCpr = cprNr;
        m_vistNavn = navn;
    }
    /// The shown current row was printed.
    void MarkeretUdskrevet() { m_redigeret.bset = m_gemt.bset = true; }

    const CMedarbejderData& Redigeret() const { return m_redigeret; }
    const CMedarbejderData& Gemt() const { return m_gemt; }
    const CMedarbejdereExtraData& Extra() const { return m_extra; }
    /// The flag the pages set on an edit.
    bool* UgemteAendringer() { return &m_ugemt; }

private:
    enum class Svar
    {
        Ja,
        Nej,
        Annuller
    };
    /// Why a store runs: a store of its own, before a change of employee or period, or as
    /// the view closes. It decides what the store may leave to the user.
    enum class Anledning
    {
        Gem,
        Skift,
        Lukning,
        TvungenLukning
    };
    Udfald GemSom(Anledning anledning, bool ask, bool printed);
    /// The view can stay with its edits: the question offers "Annuller", a refused field
    /// or a page lacking fields keeps the store from running.
    bool KanBlive() const { return m_anledning != Anledning::TvungenLukning; }
    /// Asks whether the edits are stored; "Annuller" only where the view can stay.
    Svar SpoergOmGem();
    /// Every field takes its text and no page's own edits lack fields (or they were let go).
    bool Kontrolleret();
    bool EgneAendringerUdfyldt();
    Udfald GemEgneRaekker(bool ask);
    Udfald GemPeriode(bool ask, bool printed);

    CLoenDatabase& m_db;
    const CSettings& m_settings;
    CLoenVisning& m_visning;
    IPeriodeSkaerm& m_skaerm;
    CMedarbejderData m_redigeret;
    CMedarbejderData m_gemt;
    CMedarbejdereExtraData m_extra;
    CMedarbejdereExtraData m_gemtExtra;
    bool m_flere = false;
    bool m_aktuelVist = false;
    bool m_laast = false;
    bool m_ugemt = false;
    /// The store running, and why; none between stores (a store that runs into another,
    /// through a page's handler, does nothing).
    std::optional<Anledning> m_anledning;
    /// The last store was refused: another copy changed the employee since it was read.
    bool m_aendretAndetSted = false;
    /// The last store was refused for another copy's change and kept the edit, laid over
    /// what is stored now.
    bool m_bevaret = false;
    /// The last store took what was stored since the read into fields the user left.
    bool m_flettet = false;
    /// The employee whose name was edited on the pages and not yet stored; a declined save
    /// puts the stored name back for it.
    std::string m_navneCpr;
    /// The name shown outside the pages while it was typed.
    std::string m_vistNavn;
};
