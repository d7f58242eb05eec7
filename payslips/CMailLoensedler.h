#pragma once

#include "data/CSettingsExtraTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "payslips/CLoensedelUdskrift.h"
#include "print/CSmtpKlient.h"
#include "print/CSmtpSettingsTabel.h"

#include <filesystem>
#include <string>

class CLandeListe;
class CSettings;

/// Mails one employee's payslip of one pay period: rendered as text, HTML or PDF into a
/// private temporary file and sent through the installation's SMTP server, or, without
/// one, handed to the desktop's mail program.
class CMailLoensedler
{
public:
    /// Sent through the SMTP server.
    static constexpr int kSendt = 0;
    /// Handed to the mail program, which the user sends from.
    static constexpr int kOverdraget = 1;
    /// Not sent; the user has been told why.
    static constexpr int kFejl = -1;
    /// The employee has no e-mail address (nothing shown).
    static constexpr int kIngenAdresse = -2;
    /// What the payslip needs could not all be read: not sent. The tables have told the
    /// user, or the run on this thread keeps the cause.
    static constexpr int kIkkeLaest = -3;

    CMailLoensedler(CLoenDatabase* database, const CSettings& settings,
                    const CLandeListe* lande = nullptr);
    ~CMailLoensedler();

    /// Mails the payslip of the period ending slutdato; kodeord is the PDF password for
    /// format 4. Format and address come from the employee's current rows.
    int SendLoensedel(const std::string& seNr, const std::string& cprNr,
                      const platform::CDateTime& slutdato, const std::string& kodeord);

    /// The mail format of an extra row: 1 text, 2 HTML, 3 PDF, 4 PDF with password; 0 is
    /// taken from mailrentekst, other values give 1.
    static int MailFormat(int stored, bool mailrentekst);
    /// True for an address with one '@' and no blank, CR, LF, '<' or '>'.
    static bool IsValidAddress(const std::string& address);
    /// The text with & < > " written as HTML entities.
    static std::string EscapeHtml(const std::string& text);
    /// The private folder of the temporary mail files.
    static std::filesystem::path TempFolder();

private:
    /// Renders the payslip into a new temporary file; "" on failure (after the message).
    std::string Render(int format, const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                       const CFirmaData& firma, const std::string& kodeord);
    int HandOver(int format, const std::string& address, const std::string& subject,
                 const std::string& periode, const std::string& path,
                 const CMedarbejderData& m);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
    const CLandeListe* m_lande;
    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CVirksomhedsdataTabel m_firmaer;
    CSmtpSettingsTabel m_smtpSettings;
    CSettingsExtraTabel m_settingsExtra;
    LoensedelTabeller m_tabeller;
    /// Makes every PDF attachment of the run, one libharu document serving them all.
    CLoensedelUdskrift m_pdfJob;
    CSmtpKlient m_smtp;
};
