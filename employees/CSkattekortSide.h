#pragma once

#include "data/CBeloebFormat.h"
#include "data/FeltArt.h"
#include "data/Fletning.h"
#include "employees/CSkattekortData.h"

#include "platform/DateTime.h"
#include "platform/db/Aendringslog.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CSkattekortTabel;

/// The six card values of the tax-card page as the fields show them.
struct SkattekortVaerdiFelter
{
    std::string md, _14dag, uge, dag, traekpct, frikort;
};

/// The rules of the tax-card page: the employee's card history, the "Anvend fra" entries
/// (with "Kun perioden" when no stored card is valid), the card chosen for the period and
/// the writes of edited, new and deleted cards.
class CSkattekortSide
{
public:
    static constexpr const char* kKunPerioden = "Kun perioden";

    explicit CSkattekortSide(CLoenDatabase* database);
    ~CSkattekortSide();

    /// Reads the employee's cards and chooses the entry of the card valid at the
    /// reference date, or "Kun perioden" before it.
    void Load(const CMedarbejderData& record);

    const std::vector<CSkattekortData>& GetCards() const { return m_cards; }
    /// The "Anvend fra" entries: "Kun perioden" (when present) and each card's date.
    std::vector<std::string> GetEntries() const;
    int GetEntryCount() const;
    bool HasKunPerioden() const { return m_kunPerioden; }
    int GetSelection() const { return m_selection; }
    /// True when the selected entry is a stored card ("Slet" is usable).
    bool IsStoredSelected() const { return CardIndex(m_selection) >= 0; }
    /// The card an entry shows: a stored card, or the period card for "Kun perioden".
    const CSkattekortData& GetShown(int entry) const;
    /// The type text of 1470 for the selected entry; nothing for codes outside -1 to 4.
    bool ShownType(std::string& text) const;

    /// The value fields of an entry's card as the page shows them.
    SkattekortVaerdiFelter Felter(int entry);
    /// Stores what the fields show into the selected entry's card (a field whose text does
    /// not fit its kind keeps the card's value). A stored card is written at once, only the
    /// fields the user changed over the card as it stands (what another workstation or
    /// another page stored in the others is kept); the cards are then read again with a new
    /// look and the card stays selected. False, after a Danish message, when it could not
    /// be written, or when another workstation changed a field the user changed too (named
    /// by its label with both values; Bevaret() then tells the fields to keep the typing,
    /// BevaretFelter, which a store again writes): the cards are then read again.
    bool CommitCard(const SkattekortVaerdiFelter& felter);
    /// The last CommitCard refused fields changed here and elsewhere: the fields keep what
    /// the user typed, the page the cards as stored.
    bool Bevaret() const { return m_bevaret; }
    /// After such a refusal, what the fields show: the card as stored now, with the user's
    /// typing in the fields the user changed.
    const SkattekortVaerdiFelter& BevaretFelter() const { return m_bevaretFelter; }
    /// The selection changes without a commit (the caller commits first).
    void Select(int entry) { m_selection = entry; }

    /// Default and lower bound of the date of a new card. When no card holds for the
    /// employee's period, the default is no later than the period's start.
    void NewCardDates(const platform::CDateTime& today, platform::CDateTime& standard,
                      platform::CDateTime& lower) const;
    /// Adds and stores at once a card of that date with type -1 and zero amounts and
    /// selects it; "Kun perioden" goes when the card is valid at once. False, after a
    /// Danish message, when it could not be stored (the cards are read again).
    bool AddCard(const platform::CDateTime& dato);
    /// Deletes the cards of the selected entry's date as the page shows them, in one write
    /// transaction; "Kun perioden" comes back when no card is valid any more, and the first
    /// entry is selected. Cards of that date gone meanwhile count as deleted; cards changed
    /// or added there meanwhile stay, and that is told. False when the selection is no
    /// stored card or nothing was deleted (the cards are then read again).
    bool DeleteSelected();

    /// The card the period takes: the valid card; else the period card while "Kun
    /// perioden" stands, else the newest card.
    const CSkattekortData& CardForPeriod() const;
    /// Copies the chosen card into the record and the basic deduction from the counts.
    void ApplyTo(CMedarbejderData& record) const;

    /// Switches the counts (month, 14 days, week, day) to the pay period's when at most
    /// one deduction is counted now; false when they stay.
    static bool SwitchCounts(std::array<int, 4>& counts, const std::array<int, 4>& wanted);
    /// The basic deduction: sum of count x amount.
    static double Grundfradrag(const std::array<int, 4>& counts,
                               const std::array<double, 4>& amounts);
    /// The kind of the card's withholding percentage: whole percentages from 0 to 100.
    static CFeltArt TraekpctArt() { return CFeltArt::Procent(0, 100, true); }
    /// The kind of the card's amounts (deductions, free-card rest).
    static CFeltArt BeloebArt() { return CFeltArt::Beloeb(0, kMaxBeloeb); }
    /// The kind of the card's deductions: whole kroner.
    static CFeltArt FradragArt() { return CFeltArt::Kroner(0, kMaxBeloeb); }
    /// The own rates the page can switch on: the member each holds and its field, whose
    /// label is that of the box that switches it on.
    struct EgenSats
    {
        double CMedarbejderData::*member;
        SkaermFelt felt;
    };
    static const std::array<EgenSats, 4>& EgneSatser();
    /// The garnishment percentage of the periods before 2009.
    static SkaermFelt LonindholdPctFelt() { return {"Angiv pct.", CFeltArt::Procent()}; }
    /// The page's typed field of an own rate or the garnishment percentage; nothing for
    /// other members.
    static std::optional<SkaermFelt> FeltFor(double CMedarbejderData::*member);
    /// The kroner of a deduction field as its kind accepted them; nothing when refused.
    static std::optional<double> Kroner(const std::string& text);
    /// The withholding percentage a field gives; nothing when the text is not a whole
    /// percentage from 0 to 100 ("38.5", "1a5000", "-38").
    std::optional<int> ParseTraekpct(const std::string& text) const;
    /// The page's type text of a card type; false for codes outside -1 to 4.
    static bool TypeTekst(int type, std::string& text);

    /// The period's year lies before 2009 (garnishment fields shown).
    bool IsFoer2009() const { return m_foer2009; }
    /// The date the valid card is chosen at; 0 when the period has no dates.
    const platform::CDateTime& GetReferenceDato() const { return m_refDato; }
    const platform::CDateTime& GetReferenceSlut() const { return m_refSlut; }
    const platform::CDateTime& GetReferenceDisp() const { return m_refDisp; }

private:
    enum class Kortudfald
    {
        Skrevet,
        /// Refused: another workstation deleted or moved the card, or wrote another card of
        /// the date, after the look.
        Aendret,
        /// Refused: a field the user changed another workstation changed too.
        Modstrid,
        /// Told, with the cause.
        Fejlet
    };
    /// In one write transaction under the page's look: with no vist, adds ny; else lays
    /// the fields of ny that differ from vist over the card of row id as it stands.
    /// Refused (Aendret) when another workstation deleted or moved that card or wrote
    /// another card of the date after the look; Modstrid, with modstrider, for fields it
    /// changed too.
    Kortudfald SkrivSomVist(const std::optional<CSkattekortData>& vist,
                            const CSkattekortData& ny, long long id,
                            std::vector<fletning::Modstrid>& modstrider);
    /// A card's field as the page shows it.
    std::string VisFelt(const CSkattekortData& card, double CSkattekortData::*member) const;

    /// The card index of an entry; -1 for "Kun perioden" or outside the entries.
    int CardIndex(int entry) const;
    /// Index of the card valid at the reference date; -1 when none.
    int ValidCard() const;
    /// Reads the cards with a new look; the card of row id behold stays selected.
    void ReadCards(long long behold = 0);
    void Reload(long long behold = 0);
    /// The row ids of the employee's stored cards of a date as they are now.
    std::vector<long long> LaesViste(const platform::CDateTime& dato) const;

    std::unique_ptr<CSkattekortTabel> m_tabel;
    mutable CBeloebFormat m_format;
    std::vector<CSkattekortData> m_cards;
    /// The row id of each card.
    std::vector<long long> m_ider;
    bool m_bevaret = false;
    SkattekortVaerdiFelter m_bevaretFelter;
    /// The row ids of the stored cards of each date shown (by OLE date), read with them: what
    /// a store or delete of the date depends on.
    std::map<double, std::vector<long long>> m_viste;
    /// Where the count of changes stood when the cards were read: the page's changes run
    /// under it.
    platform::db::Stand m_blik;
    CSkattekortData m_periodCard;
    bool m_kunPerioden = false;
    int m_selection = -1;
    std::string m_cprNr;
    std::string m_seNr;
    bool m_brugdisp = false;
    bool m_foer2009 = false;
    platform::CDateTime m_refDisp;
    platform::CDateTime m_refSlut;
    platform::CDateTime m_refDato;
    platform::CDateTime m_refStart;
    platform::CDateTime m_ansat;
};
