#pragma once

#include "taxreport/CIndberetningFil.h"
#include "taxreport/CLetloenData.h"
#include "taxreport/CLetloenTabeller.h"

#include "data/FeltArt.h"
#include "data/Lagring.h"
#include "platform/DateTime.h"
#include "platform/db/Stand.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;

/// The rules of the income-reporting screen (view 16): the register of one mode, the
/// shown report with its period, date basis, type and companies, and the operations that
/// store, make, delete and release. The screen shows this state and calls these
/// operations; nothing here touches a window.
class CLetRegler
{
public:
    /// One row of the company list.
    struct Firma
    {
        std::string seNr;
        std::string navn;
        /// Green V: the company is in the report.
        bool inkluderet = false;
    };

    /// What the amounts dialog shows.
    struct Beloeb
    {
        CLetloendataData nu;
        std::optional<CLetloendataData> gemt;
        bool forskellig = false;
    };

    static constexpr const char* kAfmeldtPrefix = "AFMELDT: ";

    /// bLet selects LetLøn (mode 1) or eIndkomst. gemIndstillinger writes the settings file.
    CLetRegler(CLoenDatabase* database, CSettings* settings, bool bLet, std::string currentSeNr,
               std::function<void()> gemIndstillinger);

    /// Reads the register, shows the newest report and, in eIndkomst mode, takes the
    /// current company as reporter when none is set.
    void Init();

    // The state the screen shows.
    bool IsLet() const { return m_bLet; }
    std::string GetTitle() const;
    const std::filesystem::path& GetMappe() const { return m_mappe; }
    const std::vector<CLetloendataData>& GetRapporter() const { return m_rapporter; }
    /// Index of the shown report in GetRapporter(); -1 for none.
    int GetValgt() const { return m_valgt; }
    bool HarRapport() const { return m_valgt >= 0; }
    bool IsNyeste() const { return m_nyeste; }
    const CLetloendataData& GetVist() const { return m_vist; }
    /// The entry text of a report: its creation time.
    static std::string RapportTekst(const CLetloendataData& row);
    /// The report file of the shown report.
    std::filesystem::path GetFilnavn() const;
    /// The companies shown for the report's type.
    const std::vector<Firma>& GetFirmaer() const { return m_firmaer; }
    std::vector<Firma>& Firmaer() { return m_firmaer; }
    const std::vector<std::string>& GetAfmeldte() const { return m_afmeldte; }
    bool GetDatobasisSynlig() const;
    /// The date-basis label of the month radio and the interval radio.
    std::pair<std::string, std::string> GetDatoTekster() const;
    std::string GetFirmaOverskrift() const;

    // The screen's editable fields (only the newest report is stored from them).
    struct Felter
    {
        /// 0, 1, 2 or -1 (no radio checked).
        int brugdato = 0;
        /// true: the month radio, false: the interval radio; none for type 1 and 2.
        std::optional<bool> maaned;
        /// Month 1 to 12 and the year text.
        int maanedNr = 1;
        std::string aar;
        platform::CDateTime fra;
        platform::CDateTime til;
        /// 0 normal, 1 reversal, 2 tax-card request.
        int type = 0;
        /// Index into GetRapporter() of the reversed report; -1 for none.
        int tilbagefoert = -1;
        bool gemOgsaa = false;
        std::string ekstraFilnavn;
    };
    Felter felter;

    // Operations.
    /// Shows the report at that index, storing the newest first when it was shown; false
    /// (told) when that store was refused or failed: the shown report stays as edited.
    bool Vaelg(int index);
    /// Changes the type; the company list follows.
    void SetType(int type);
    /// Changes the reversed report.
    void SetTilbagefoert(int index);
    /// Marks the rows in or out of the report.
    void Marker(const std::vector<int>& rows, bool inkluder);
    /// Stores what the user changed in the shown report and its companies over them as
    /// they now stand: Afvist (told) when a period or year does not hold, or when the report
    /// is gone or a group of its fields was changed elsewhere too (the screen then shows the
    /// register as stored); Fejlet (told, with the table and the cause) when the register
    /// could not be written.
    [[nodiscard]] lagring::Udfald GemRapport();
    /// GemRapport, true when it came to Gemt.
    bool StoreReport() { return GemRapport() == lagring::Udfald::Gemt; }
    /// The year of a report of a whole month, as its field takes it and the store checks it.
    static const SkaermFelt& AarFelt();
    /// Makes a new report after the newest.
    bool NyRapport();
    /// Deletes the newest report after asking; false when nothing was deleted.
    bool SletRapport();
    /// Makes the report file; true when it was made (the message says so).
    bool DanFil();
    /// The amounts of the report as a file made now would hold them, beside the stored
    /// ones. None (after a message) when the report could not be computed.
    std::optional<Beloeb> BeregnBeloeb();
    /// Releases (afmeld) or re-registers the companies of the rows.
    bool Afmeld(const std::vector<int>& rows, bool afmeld);
    /// True when the release button shows the rows as released.
    bool ErAfmeldt(const std::vector<int>& rows) const;
    /// Stores the newest report when it is shown, as every close path of the screen does.
    [[nodiscard]] lagring::Udfald Luk();

    CIndberetningFil& Builder() { return m_builder; }

private:
    void LaesRegister();
    /// Reads the report at m_valgt with a new look and shows it: the fields, the type and
    /// the companies as stored.
    void VisRapport();
    void FyldFirmaer();
    void FyldTilbagefoerte();
    /// Adds and removes the companies the user ticked or unticked since the list was read;
    /// typeSkiftet: the report's type changed, and the companies the list no longer offers
    /// go too.
    bool GemFirmaer(bool typeSkiftet);
    /// Reads the report's stored companies (m_firmaerLaest) and ticks them in the list.
    void MarkerGemte();
    std::string NyIdent(const platform::CDateTime& nu);

    CLoenDatabase* m_database;
    CSettings* m_settings;
    bool m_bLet;
    std::string m_currentSeNr;
    std::function<void()> m_gemIndstillinger;
    std::filesystem::path m_mappe;
    CLetloendataTabel m_letloendata;
    CLetloenSEdataTabel m_seData;
    CLetloenCPRdataTabel m_cprData;
    CIndberetningFil m_builder;
    std::vector<CLetloendataData> m_rapporter;
    int m_valgt = -1;
    bool m_nyeste = false;
    /// The look the register (m_rapporter) was read under: what a new report is made under.
    platform::db::Stand m_registerBlik;
    CLetloendataData m_vist;
    /// The look m_vist was read or stored under: what its store, release and delete run
    /// under.
    platform::db::Stand m_blik;
    std::vector<Firma> m_firmaer;
    std::vector<std::string> m_afmeldte;
    bool m_firmaerAendret = false;
    /// The report's companies as stored when the list was last read or stored.
    std::vector<std::string> m_firmaerLaest;
};
