#pragma once

#include "data/CBogfEksportSettings.h"
#include "data/CFirmaSettings.h"
#include "data/CImportLoenSettings.h"
#include "data/CSatsRegister.h"
#include "platform/DateTime.h"

#include <array>
#include <functional>
#include <string>
#include <vector>


/// ATP rate classes, the index into atp_satser.
enum AtpKlasse
{
    kAtpA = 0,
    kAtpB = 1,
    kAtpC = 2,
    kAtpD = 3
};

/// The program-wide settings kept in "settings.dat": rates, print layout, window
/// placement, list layouts, options, and the company, export and import lists.
class CSettings : public CSettingsObject
{
public:
    /// The version of the file written.
    static constexpr int kVersion = 13;

    /// Lists and texts empty, dates 30 December 1899, numbers 0.
    CSettings();

    /// Writes the object to a storing archive, or reads it from a loading one with the
    /// upgrades of older files. A failed read throws platform::CArchiveException and leaves
    /// what was read so far.
    void Serialize(platform::CArchive& ar) override;

    /// Every member its default; the lists are left as they are.
    void SetDefaults();
    /// The first company entry with exactly this SE number, or nullptr.
    CFirmaSettings* FindFirma(const std::string& seNr);
    const CFirmaSettings* FindFirma(const std::string& seNr) const;
    /// Deletes every company entry with this SE number.
    void RemoveFirma(const std::string& seNr);
    /// Adds a copy of the company's entry under another number (nothing when there is no
    /// entry under from). A re-key saves the entry under both numbers before the database
    /// commits, so that a crash at any moment leaves the entry under the database's number.
    void CopyFirma(const std::string& from, const std::string& to);
    /// Drops the entries whose number known() denies and that equal, but for the number,
    /// an entry whose number it confirms: the half of an interrupted re-key. True when any
    /// was dropped.
    bool DropReKeyTwins(const std::function<bool(const std::string&)>& known);
    void ClearLists();

    /// Gives every rate that is not a finite number its default; true when any was.
    bool RepairRates();

    /// The built-in DA-Barsel table; with gl also the built-in previous table.
    void SetDaBarselSatser(bool gl);
    /// The built-in ATP tables of the four classes, and class B of the previous tables.
    void SetAtpSatser();
    /// The pay-entry sheet's standard fields, order and "Tillæg og fradrag".
    void SetArkStandard();
    /// The 21 year-to-date choices of the payslip at their defaults.
    void SetBundPktStandard();
    /// The 21 year-to-date choices (0 never, 1 always, 2 when not 0) in the order of the
    /// set-up dialog.
    std::array<int*, 21> AarTilDatoValg();
    /// Their defaults, in the same order.
    static constexpr std::array<int, 21> kAarTilDatoStandard = {
        0, 0, 2, 2, 2, 0, 0, 2, 0, 2, 2, 2, 2, 0, 0, 0, 0, 2, 2, 2, 2};

    CSettingsListe<CFirmaSettings> firmaer;

    double amb_pct = 0;
    double sats_f_20 = 0;
    double sats_e_20 = 0;
    double sats_EU = 0;
    double sats_f_20_gl = 0;
    double sats_e_20_gl = 0;
    double sats_EU_gl = 0;
    double feriepenge_pct = 0;
    double sh_pct = 0;
    platform::CDateTime satser_fra;

    int iXRude = 0;
    int iYRude = 0;
    int iTopMargin = 0;
    int iBottomMargin = 0;
    int iLeftMargin = 0;
    int iRightMargin = 0;
    int iFoldestreg = 0;
    int iBrevhoved = 0;
    std::string sUnderskrift;
    std::string sBilledfil;
    int iBilledX = 0;
    int iBilledY = 0;
    int iBilledBredde = 0;
    bool bFjernBillede = false;
    bool bSpoergGem = false;
    std::string sBogvikMappe;
    std::string sStartSeNr;

    CSatsTabel daBarsel_satser{};
    CSatsTabel daBarsel_satser_gl{};
    platform::CDateTime daBarsel_fra;
    /// Indexed by AtpKlasse.
    std::array<CSatsTabel, 4> atp_satser{};
    std::array<CSatsTabel, 4> atp_satser_gl{};
    platform::CDateTime atp_fra;
    /// Every dated rate set, from the database; not kept in "settings.dat". While empty
    /// (no database) the tables above serve.
    CSatsRegister satsRegister;

    std::vector<int> arkFelter;
    int iArkSortering = 0;
    bool bArkTillaegFradrag = false;
    bool bBogfVisAlle = false;
    std::array<int, 4> iBogfKolonne{};
    bool bMaksimeret = false;
    int iVinduesX = 0;
    int iVinduesY = 0;
    int iVinduesBredde = 0;
    int iVinduesHoejde = 0;
    std::string sFontName;
    int iFontPointSize = 0;
    /// Read from files that still hold it; always written empty.
    std::string sDbKodeord;
    bool bVisVaerktoejslinje = false;
    bool bVisStatuslinje = false;
    std::string sReserveret1;
    std::string sReserveret2;
    std::string sLetSeNr;
    bool bLetFlereFirmaer = false;
    int iLetKolonne1 = 0;
    int iLetKolonne2 = 0;
    bool bReserveret1 = false;
    int iGenbrugMaaneder = 0;
    bool bAdvarEfterDisp = false;
    bool bOpgoerPaaEnDato = false;
    CSettingsListe<CBogfEksportSettings> bogfEksportFormater;

    int iBundPkt_atp = 0;
    int iBundPkt_ferie = 0;
    int iBundPkt_feriepes = 0;
    int iBundPkt_sh = 0;
    int iBundPkt_shbeskat = 0;
    int iBundPkt_tillaeg = 0;
    int iBundPkt_fradrag = 0;
    int iBundPkt_koersel = 0;
    int iBundPkt_km = 0;
    int iBundPkt_timer = 0;
    int iBundPkt_kapital = 0;
    int iBundPkt_amp = 0;
    int iBundPkt_pens = 0;
    int iBundPkt_bindkomst = 0;
    int iBundPkt_saerlig = 0;
    int iBundPkt_ejambi = 0;
    int iBundPkt_kostlogi = 0;
    int iBundPkt_fribil = 0;
    int iBundPkt_fritlf_multimedie = 0;
    int iBundPkt_fritvalg = 0;
    int iBundPkt_fritvalgbeskat = 0;

    CSettingsListe<CImportLoenSettings> importLoenFormater;
    bool bPensAfFritvalg = false;
    std::string sEindkomstSeNr;
    bool bEindkomstFlereFirmaer = false;
    bool bReserveret2 = false;
    std::vector<std::string> egenUdskriftFelter;
    /// The newest row of the database's journal of settings changes (CIndstillingsJournal)
    /// these settings hold: a row up to it is in them already and is never taken again.
    /// 0 in files of earlier versions.
    int iJournalPos = 0;
    /// What these settings took of the journal's rows at their commit
    /// (CIndstillingsAendring), for their store to lay over what it last read as well, so
    /// that a later save counts none of it as this copy's own change. Not kept in the file.
    std::vector<std::function<void(CSettings&)>> journalTaget;

private:
    void Load(platform::CArchive& ar);
    /// One group of the stream: 2 to 7 are in every file, 8 to 19 came with versions
    /// 2 to 13.
    void TransferItem(platform::CArchive& ar, int item, int version);
    /// Values of the members that a file older than the current version lacks.
    void SetOldFileValues();
    void UpgradeRates();
    /// The 19 year-to-date choices stored together, in stored order.
    std::array<int*, 19> BundPkt19();
};
