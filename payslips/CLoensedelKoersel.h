#pragma once

#include "data/CSettingsExtraTabel.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "payslips/CLoensedelUdskrift.h"
#include "platform/MessageHook.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/VisteRaekker.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CLandeListe;
class CSettings;

namespace laesefejl
{
class CKoersel;
}

/// The payslip runs of the employee list for the chosen employees of one company: print
/// the newest payslips, export them (or a period's) as one text file, mail the newest, and
/// save the newest (or a period's) as PDF files in the folders of the PDF settings. An
/// employee whose rows cannot be read gets nothing (no page, text, mail or PDF) and is
/// named at the end with the cause; the others get theirs.
class CLoensedelKoersel
{
public:
    /// Mails one payslip: CMailLoensedler::SendLoensedel's arguments and result.
    using MailFunktion = std::function<int(const std::string& seNr, const std::string& cprNr,
                                           const platform::CDateTime& slutdato,
                                           const std::string& kodeord)>;

    CLoensedelKoersel(CLoenDatabase* database, CSettings& settings, const CLandeListe* lande,
                      std::string seNr, std::vector<std::string> cprNumre, bool flereValgt);
    ~CLoensedelKoersel();

    /// Leaves out the employees whose newest period has no end date, and those whose
    /// payslip cannot be read, which it names with the cause; false when no one is left
    /// to print.
    bool ForberedUdskrift();
    /// Draws the newest payslips on the device, each from a new page: with toOutput -1
    /// only counts (page ends as the page count); otherwise draws that page and marks
    /// its employee printed.
    void Udskriv(IUdskriftDevice* dc, bool printing, int& page, int toOutput);

    /// Writes the newest payslips (or all payslips ending from fra to til) to one text
    /// file, form feeds between them, and reports the outcome; false when not every
    /// employee's payslips were written.
    bool EksporterNye(const std::string& path);
    bool EksporterPeriode(const std::string& path, const platform::CDateTime& fra,
                          const platform::CDateTime& til);

    /// Mails the newest payslips; a payslip mailed or handed to the mail program marks its
    /// employee printed, a failure is counted and reported at the end.
    void MailNye(const MailFunktion& send);

    /// Saves the newest payslips (or all payslips ending from fra to til) as PDF files and
    /// shows the status.
    void GemPdfNye();
    void GemPdfPeriode(const platform::CDateTime& fra, const platform::CDateTime& til);

    /// The layout width of text exports.
    static constexpr int kTekstBredde = 80;

    /// The period row m was read from, by identity, read just after it: the row of the
    /// employee's period that ends when m ends; nullopt when it cannot be read (a payslip
    /// drawn from it is then not marked).
    static std::optional<platform::db::VistRaekke> LaesRaekke(CLoenDatabase* database,
                                                              const std::string& seNr,
                                                              const CMedarbejderData& m);
    /// Marks the payslip of the employee's period m, drawn from the row raekke, as handed
    /// out, in its own short transaction: that very row, while it still holds what the
    /// payslip shows. A row removed, or changed by another workstation (the period closed
    /// and the next started, or removed and started again with other pay), is not marked,
    /// and that is told with fejl and the cause. False when nothing was
    /// marked: told with fejl and its cause unless the cause meets every write (the
    /// caller's to tell and retry). markeret, when given, gets the row as marked.
    static bool MaerkUdleveret(CLoenDatabase* database, const std::string& seNr,
                               const CMedarbejderData& m,
                               const std::optional<platform::db::VistRaekke>& raekke,
                               const std::string& fejl,
                               platform::db::VistRaekke* markeret = nullptr);
    /// MaerkUdleveret, a failure that meets every write told with fejl and offered again;
    /// true when marked.
    static bool Udlever(CLoenDatabase* database, const std::string& seNr,
                        const CMedarbejderData& m,
                        const std::optional<platform::db::VistRaekke>& raekke,
                        const std::string& fejl, platform::db::VistRaekke* markeret = nullptr);

private:
    /// Result of one PDF file.
    enum class PdfUdfald
    {
        Gemt,
        Videre,
        Afbryd,
        /// What the payslip shows could not all be read: nothing was saved.
        IkkeLaest
    };
    struct PdfTaeller
    {
        int mulige = 0;
        int gemt = 0;
        int gemtBeskyttet = 0;
        /// Saved payslips whose handed-out mark could not be stored ("cpr  navn").
        std::vector<std::string> ikkeMarkeret;
    };
    struct PdfMapper
    {
        std::string almindelig;
        std::string beskyttet;
    };

    /// What every payslip of the run is drawn from; read once.
    const LoensedelKilder& Kilder();
    [[nodiscard]] bool ReadFirma();
    /// Reads the company and what every payslip of the run is drawn from. False when the
    /// company is not there, or when a read failed: then fejlTekst is shown with the cause
    /// and the run makes nothing.
    [[nodiscard]] bool LaesFaelles(const laesefejl::CKoersel& koersel,
                                   const std::string& fejlTekst);
    /// The employee's newest row and the extra row of its period (none: the defaults);
    /// false when the row is not there or a read failed.
    [[nodiscard]] bool LaesNyeste(const std::string& cpr, CMedarbejderData& m,
                                  CMedarbejdereExtraData& x);
    /// Runs body, which puts each payslip's text in the list, leaving out the employees
    /// it lists as not done; writes them to one file, form feeds between them, and says
    /// what was done and what was not. True when every employee was done.
    bool Eksporter(const std::string& path, const char* fejlTekst,
                   const std::function<void(laesefejl::CKoersel&, std::vector<std::string>&)>&
                       body);
    /// The employee's newest payslip as text, as a new employee of the run; "" when the
    /// newest period has no end date; nullopt when it cannot be read, and the employee is
    /// then listed as not done.
    std::optional<std::string> NyesteTekst(laesefejl::CKoersel& koersel, const std::string& cpr);
    /// The payslip as text; false when what it shows could not all be read.
    [[nodiscard]] bool TegnTekst(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                                 std::string& tekst);
    int Tegn(IUdskriftDevice* dc, bool printing, int& page, int toOutput,
             const CMedarbejderData& m, const CMedarbejdereExtraData* x,
             const std::string& kodeord);
    /// The period rows with an end date of an employee ending from fra to til, oldest
    /// first, and the extra row of each (none: the defaults); false when a read failed.
    [[nodiscard]] bool ReadPeriode(const std::string& cprNr, const platform::CDateTime& fra,
                                   const platform::CDateTime& til,
                                   std::vector<CMedarbejderData>& rows,
                                   std::vector<CMedarbejdereExtraData>& extra);
    /// Reads what a PDF run needs besides the employees: the PDF folders and LaesFaelles.
    /// False when it cannot go on (the user has been told why).
    [[nodiscard]] bool ForberedPdf(laesefejl::CKoersel& koersel, PdfMapper& mapper);
    bool GemPdfNye(const PdfMapper& mapper, PdfTaeller& t, laesefejl::CKoersel& koersel);
    bool GemPdfPeriode(const platform::CDateTime& fra, const platform::CDateTime& til,
                       const PdfMapper& mapper, PdfTaeller& t, laesefejl::CKoersel& koersel);
    PdfUdfald GemPdf(const std::string& folder, const CMedarbejderData& m,
                     const CMedarbejdereExtraData& x, const std::string& kodeord);
    /// GemPdf, the saved PDF counted in gemt and marked (UdleverGemtPdf); Afbryd when the
    /// run stops.
    /// The row a payslip is drawn from, by identity (LaesRaekke); none: not marked.
    using Raekke = std::optional<platform::db::VistRaekke>;
    PdfUdfald GemOgMaerk(const std::string& folder, const CMedarbejderData& m,
                         const CMedarbejdereExtraData& x, const std::string& kodeord,
                         const Raekke& raekke, int& gemt, PdfTaeller& t);
    /// Udlever for the PDF run: the current period's payslip once its PDF is saved (nothing
    /// else is marked), the run's read lock given back meanwhile; a mark that failed is
    /// noted in t. False when the user chose to stop after a cause that meets every write.
    bool UdleverGemtPdf(const CMedarbejderData& m,
                        const std::optional<platform::db::VistRaekke>& raekke, PdfUdfald udfald,
                        PdfTaeller& t);
    void VisPdfStatus(const PdfMapper& mapper, const PdfTaeller& t, const char* caption,
                      const laesefejl::CKoersel& koersel);
    /// Runs a PDF run's reading under one read lock (questions to the user and the marks
    /// give it back); what run returns (false: the run stopped).
    [[nodiscard]] bool LaesSamlet(const std::function<bool()>& run);
    platform::ui::Answer Spoerg(const std::string& text,
                                platform::ui::Buttons buttons = platform::ui::Buttons::Ok,
                                platform::ui::Icon icon = platform::ui::Icon::Information,
                                const std::string& caption = {},
                                platform::ui::Default standard = platform::ui::Default::First);

    CLoenDatabase* m_database;
    CSettings& m_settings;
    const CLandeListe* m_lande;
    std::string m_seNr;
    std::vector<std::string> m_cprNumre;
    bool m_flereValgt;
    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CVirksomhedsdataTabel m_firmaer;
    CSettingsExtraTabel m_settingsExtra;
    LoensedelTabeller m_tabeller;
    CLoensedelUdskrift m_job;
    CFirmaData m_firma;
    std::optional<LoensedelKilder> m_kilder;
    std::vector<CTaellevaerkData> m_taellere;
    /// First page of each employee of a print run.
    std::vector<int> m_sideStart;
    platform::db::CReadTransaction* m_laesning = nullptr;
};
