#pragma once

#include "data/CSettingsExtraTabel.h"
#include "companies/CFirmaData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "payslips/CLoensedelUdskrift.h"
#include "platform/db/VisteRaekker.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CLandeListe;
class CSettings;

/// What the pay view's output needs of the screen; every member may be left empty.
struct LoenVisningSkaerm
{
    /// The save dialog of an interactive PDF; nullopt when the user cancels.
    std::function<std::optional<std::string>()> vaelgPdfFil;
    /// Shows the modeless wait note ("Gemmer...", "Sender mail...").
    std::function<void(const std::string&)> visNote;
    /// Ends the wait note after the milliseconds.
    std::function<void(int)> lukNote;
};

/// The output of the pay view without a display: the shown payslip on a printer or
/// preview device, the payslips of the chosen employees in several mode, the payslip as
/// PDF (a chosen file or the configured PDF folders) and by mail. Only an output that went
/// through marks the current row printed.
class CLoenVisningUdskrift
{
public:
    /// Mails one payslip: CMailLoensedler::SendLoensedel's arguments and result.
    using MailFunktion = std::function<int(const std::string& seNr, const std::string& cprNr,
                                           const platform::CDateTime& slutdato,
                                           const std::string& kodeord)>;

    CLoenVisningUdskrift(CLoenDatabase* database, const CSettings& settings,
                         const CLandeListe* lande, std::string seNr);
    ~CLoenVisningUdskrift();
    CLoenVisningUdskrift(const CLoenVisningUdskrift&) = delete;
    CLoenVisningUdskrift& operator=(const CLoenVisningUdskrift&) = delete;

    /// One payslip on the device: with toOutput -1 only counts (page ends as the last
    /// page); otherwise draws that page. Nothing when the company cannot be read.
    void Tegn(IUdskriftDevice& dc, bool printing, int& page, int toOutput,
              const CMedarbejderData& m, const CMedarbejdereExtraData& x);

    /// Several mode: the chosen employees whose current row has an end date, in order;
    /// the scan stops at a row that cannot be read.
    void ByggUdskriftsliste(const std::vector<std::string>& valgte);
    const std::vector<std::string>& GetUdskriftsliste() const { return m_udskriftsliste; }
    /// Several mode: the current rows of the print list, each from a new page with its own
    /// extra row. Counting (toOutput -1) records the start pages and leaves page at the
    /// page count; a page is drawn with the employee whose payslip holds it.
    void TegnFlere(IUdskriftDevice& dc, bool printing, int& page, int toOutput);
    const std::vector<int>& GetStartSider() const { return m_startSider; }
    /// The end of a printout: forgets the start pages.
    void SlutUdskrift() { m_startSider.clear(); }

    /// Saves the payslip of the shown period as PDF: into the configured folders when a
    /// PDF folder is set, otherwise under a chosen name. True when a file was saved and
    /// none failed.
    bool GemSomPdf(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                   const LoenVisningSkaerm& skaerm);
    /// Mails the payslip of the shown period; true when the mail was sent or handed to
    /// the mail program. Nothing between periods.
    bool Mail(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
              const MailFunktion& send, const LoenVisningSkaerm& skaerm);

    /// Marks the payslip of the shown period m, the row raekke by identity, handed out
    /// (CLoensedelKoersel::Udlever); true when marked, with the row as marked in markeret.
    bool MarkPrinted(const CMedarbejderData& m,
                     const std::optional<platform::db::VistRaekke>& raekke,
                     platform::db::VistRaekke& markeret);

private:
    const LoensedelKilder* Kilder();
    /// The protected PDF's password: the shown period's, or the newest one when it differs
    /// and the user takes it.
    std::string Kodeord(const CMedarbejdereExtraData& x, const CMedarbejdereExtraData& nyeste,
                        const char* caption);
    int TegnPdf(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                const std::string& kodeord);
    bool GemValgtFil(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                     const CMedarbejdereExtraData& nyeste, const LoenVisningSkaerm& skaerm);
    bool GemIMapper(const std::string& almindelig, const std::string& beskyttet,
                    const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                    const CMedarbejdereExtraData& nyeste, const LoenVisningSkaerm& skaerm);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
    std::string m_seNr;
    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CSettingsExtraTabel m_settingsExtra;
    LoensedelTabeller m_tabeller;
    CLoensedelUdskrift m_job;
    CFirmaData m_firma;
    std::optional<LoensedelKilder> m_kilder;
    std::vector<std::string> m_udskriftsliste;
    std::vector<int> m_startSider;
};
