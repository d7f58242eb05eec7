#pragma once

#include "holiday/CFerieVaerktoej.h"
#include "holiday/CFerieregnskabData.h"

#include "data/CBeloebFormat.h"

#include "platform/db/VisteRaekker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFerieopgoerelse;
class CFerienedskrivTabel;
class CFerieregnskabTabel;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;
class CNedskrivFerie;
class CTillaegFradragTabel;
class CUdskrift;
namespace laesefejl
{
class CKoersel;
}

/// What the holiday ledger asks of its window: the three dialogs and the pay view.
class IFerieDataDialoger
{
public:
    virtual ~IFerieDataDialoger() = default;
    /// "Nyt optjeningsår"; false when cancelled.
    virtual bool AskNytAar(int& aar) = 0;
    /// The statement dialog titled title; false when cancelled.
    virtual bool EditOpgoerelse(CFerieopgoerelse& opgoerelse, const std::string& title) = 0;
    /// "Nedskrivning af ferie"; false when cancelled.
    virtual bool EditNedskrivning(CNedskrivFerie& nedskrivning) = 0;
    /// Closes an open pay view (screen 4), so that it cannot write back older pay lines;
    /// false when it stays with its edits ("Annuller"): the caller then changes nothing.
    /// Not virtual, so that the compiler holds every caller to the result.
    [[nodiscard]] bool ClosePayView() { return DoClosePayView(); }

private:
    virtual bool DoClosePayView() = 0;
};

/// One row of the ledger list: amount, "Brutto"/"Netto", days, remark, time stamp.
struct FerieListeRaekke
{
    std::string beloeb;
    std::string type;
    std::string dage;
    std::string memo;
    std::string tid;
};

/// The six figures of the holiday card: days earned, taken, left; amounts earned, paid,
/// left.
struct CFeriekortTal
{
    double tal[6] = {};
};

/// The rules of the holiday ledger screen: one employee of a company, one accrual year,
/// its saved holiday and write-downs. Old-act years (before 2020, and 9999) are rows of
/// "Ferieregnskab" whose newest row is the balance; new-act years are computed and their
/// write-downs are "Ferienedskriv" rows, which an "egen" employee may have paid out
/// through an addition line of the current pay period.
class CFerieData
{
public:
    CFerieData(CLoenDatabase* database, IFerieDataDialoger& dialoger);
    ~CFerieData();

    /// Reads the company's current, not stopped employees into the sorted list and chooses
    /// the first. False when they could not be read (the screen then closes).
    [[nodiscard]] bool Load(const std::string& seNr);
    const std::vector<std::string>& Medarbejdere() const { return m_entries; }
    /// The CPR number of list entry i.
    const std::string& CprAt(std::size_t i) const { return m_cprNumre[i]; }
    int SelectedMedarbejder() const { return m_selectedMedarbejder; }
    /// Chooses list entry i (-1: none), fills its years and chooses the last.
    void SelectMedarbejder(int index);

    /// The year list, in display order ("%d" of each).
    const std::vector<int>& AarListe() const { return m_aarListe; }
    int SelectedAar() const { return m_selectedAar; }
    /// Chooses year entry i, refills the ledger list and sets the buttons.
    void SelectAar(int index);
    int GetAar() const { return m_nAar; }
    const std::string& GetNavn() const { return m_strNavn; }
    const std::string& GetCprNr() const { return m_strCprNr; }

    const std::vector<FerieListeRaekke>& Raekker() const { return m_raekker; }
    /// The balance and write-downs of the chosen new-act year as last computed.
    const CFerieregnskabData& Optjent() const { return m_optjent; }
    const CFerieregnskabData& Saldo() const { return m_saldo; }
    const CFerienedskrivArray& Nedskrivninger() const { return m_nedskrivninger; }
    bool IsTidligerePeriode() const { return m_bTidligerePeriode; }
    /// False when the chosen year's rows could not all be read: nothing is written down,
    /// edited or removed for it until they can.
    bool IsSaldoLaest() const { return m_saldoLaest; }

    /// Buttons of the screen: enabled flags and the three changing captions.
    struct Knapper
    {
        bool nytAar = false, fjernAar = false, nedskriv = false, slet = false,
             rediger = false, vis = false, udskriv = false;
        std::string redigerTekst = "Rediger feriedata";
        std::string visTekst = "Vis feriekort";
        std::string udskrivTekst = "Udskriv feriekort";
    };
    const Knapper& GetKnapper() const { return m_knapper; }
    /// True when a statement failed and the screen should close.
    bool ShouldClose() const { return m_close; }

    void OnNytAar();
    void OnFjernAar();
    void OnNedskrivFerie();
    void OnRedigerNedskrivning();
    void OnSletNedskrivning();

    /// The card's figures for the chosen year.
    CFeriekortTal GetFeriekortTal();
    /// Lays the holiday card out on the writer (only the page toOutput is drawn).
    void DrawFeriekort(CUdskrift& writer, int& page, int toOutput);

    /// The amount and days of a new year's row, computed from its pay rows.
    void ComputeNytAar(CFerieregnskabData& row);

private:
    int CurrentOptjeningsaar();
    void FillAarListe();
    void FillFerieListe();
    void ClearFerieListe();
    void SetKnapper();
    bool IsOldAct() const;
    FerieListeRaekke Raekke(double godtg, bool brutto, double dage, const std::string& memo,
                            const std::string& tid);
    [[nodiscard]] bool ReadOldActRows(CFerieregnskabData& newest, CFerieregnskabData* second);
    /// Writes a new row of the year and reads the year's rows back, in one transaction;
    /// told with the cause, nothing written, when either fails.
    void SkrivNyRaekke(const std::function<bool()>& skrivOgLaes);
    /// Edits the old-act year's newest row: the fields the user changed are laid over the
    /// row as it stands in the write transaction (fletning::Flet, under the list's look);
    /// refused and told when another workstation changed the amount and days too, or the
    /// row is no longer the year's newest.
    void RedigerGammel();
    void RedigerNy();
    bool SletNy();
    /// What a change of the year's rows came to.
    enum class Skrevet
    {
        Gjort,
        /// The rows were changed from another workstation since the list showed them:
        /// nothing written, nothing told (the caller tells: FortaelAendret).
        Aendret,
        /// Nothing written; told with the cause by the caller or the table.
        Fejlet
    };
    /// Writes the edited write-down (the newest, uaendret as the dialog started from it),
    /// with its payout line when udbetaling, in one transaction: both or neither, and
    /// neither when the year's write-downs are no longer those the dialog started from.
    [[nodiscard]] Skrevet WritePayout(const CFerienedskrivData& uaendret,
                                      CFerienedskrivData& redigeret,
                                      const CMedarbejderData& current, bool udbetaling);
    /// The payout line's part of WritePayout, inside its transaction: removed, added or
    /// rewritten as the edit moved the link or the amount. False when a write failed.
    [[nodiscard]] bool WritePayoutLine(const CFerienedskrivData& uaendret,
                                       CFerienedskrivData& redigeret,
                                       const CMedarbejderData& current);
    /// Inside the write transaction: whether the year's rows are still those the list
    /// shows (old act: every ledger row; new act: every write-down), by identity; what this
    /// workstation stored itself since counts as shown. Sets aendret when they are not.
    [[nodiscard]] bool SomVist(bool& aendret);
    /// Reads what SomVist checks, the year's rows as the list is about to show them; false
    /// (nothing told) when they could not be read.
    [[nodiscard]] bool LaesVisteRaekker();
    /// The table and condition of the year's rows that the list shows and SomVist checks.
    std::string VistTabel() const;
    platform::db::Params VistParams() const;
    /// Tells that the year was changed from another workstation and shows it as stored.
    void FortaelAendret();
    /// Tells that the year, not in the list, was added from another workstation, and shows
    /// the years as stored with it chosen.
    void FortaelAaretFindes(int aar);
    /// True, after one message naming the employee, the year and the cause, when a read
    /// failed during the run kept by koersel or laest is false: the step then changes
    /// nothing.
    bool Laesefejl(laesefejl::CKoersel& koersel, bool laest = true);

    CLoenDatabase* m_database;
    IFerieDataDialoger& m_dialoger;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CFerieregnskabTabel> m_regnskab;
    std::unique_ptr<CFerienedskrivTabel> m_nedskriv;
    std::unique_ptr<CTillaegFradragTabel> m_tillaeg;
    CFerieVaerktoej m_vaerktoej;
    CBeloebFormat m_format;

    std::string m_strSeNr;
    std::string m_strCprNr;
    std::string m_strNavn;
    int m_nAar = 0;
    std::vector<std::string> m_entries;
    std::vector<std::string> m_cprNumre;
    int m_selectedMedarbejder = -1;
    std::vector<int> m_aarListe;
    int m_selectedAar = -1;
    std::vector<FerieListeRaekke> m_raekker;
    /// The old-act year's ledger rows as the list shows them, oldest first.
    CFerieregnskabArray m_vist;
    /// The year's rows the list shows, as read (ledger rows or write-downs by the act).
    std::vector<platform::db::VistRaekke> m_visteRaekker;
    /// The look the list's rows were read under (taken before them): a change stored from
    /// the list runs under it.
    platform::db::Stand m_blik;
    CFerieregnskabData m_optjent;
    CFerieregnskabData m_saldo;
    CFerienedskrivArray m_nedskrivninger;
    bool m_bTidligerePeriode = false;
    bool m_saldoLaest = true;
    Knapper m_knapper;
    bool m_close = false;
};
