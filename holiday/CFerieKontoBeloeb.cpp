#include "holiday/CFerieKontoBeloeb.h"

#include "employees/CFerieAar.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "data/Laesefejl.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskrift.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/Numre.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <iterator>
#include <set>
#include <utility>

using platform::CDateTime;
using platform::text::Format;

namespace
{
constexpr const char* kSelectMaaned =
    "select * from %s where se_nr = ? and YEAR(slutdato)=? AND MONTH(slutdato)=?";

/// FerieKonto is the empty scheme code or its CVR number.
bool IsFerieKonto(const std::string& kode)
{
    return kode.empty() || kode == CMedarbejdereExtraData::kStandardUdbetaler;
}

/// The form's texts and the columns of the company row they are stored in.
constexpr std::pair<std::string CFerieKontoTekster::*, std::string CFirmaData::*> kTekster[] = {
    {&CFerieKontoTekster::betalingslinje, &CFirmaData::feriebetalingslinje},
    {&CFerieKontoTekster::mailInfo, &CFirmaData::mailadr}};
} // namespace

CFerieKontoBeloeb::CFerieKontoBeloeb(CLoenDatabase* database, std::string seNr)
    : m_database(database), m_seNr(std::move(seNr)),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_saldoMedarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_regnskab(std::make_unique<CFerieregnskabTabel>(database)),
      m_nedskriv(std::make_unique<CFerienedskrivTabel>(database))
{
}

CFerieKontoBeloeb::~CFerieKontoBeloeb() = default;

void CFerieKontoBeloeb::ChooseStartMonth(const CDateTime& today)
{
    m_aar = today.GetYear();
    m_maaned = today.GetMonth();
    if (today.GetDay() < 15)
        PrevMonth();
}

void CFerieKontoBeloeb::PrevMonth()
{
    if (--m_maaned < 1)
    {
        m_maaned = 12;
        --m_aar;
    }
}

void CFerieKontoBeloeb::NextMonth()
{
    if (++m_maaned > 12)
    {
        m_maaned = 1;
        ++m_aar;
    }
}

std::string CFerieKontoBeloeb::MaanedTekst() const
{
    return Format("%s %d", datoer::GetMaanedNavn(m_maaned - 1).c_str(), m_aar);
}

void CFerieKontoBeloeb::Recalculate()
{
    if (m_aar < 2020 || (m_aar == 2020 && m_maaned < 9))
        m_frist1 = m_frist2 = "Før ny ferielov";
    else
    {
        const int dage = datoer::GetDageIMaaned(CDateTime(m_aar, m_maaned, 1));
        m_frist1 = Format("%d. %s", dage, datoer::GetMaanedNavn(m_maaned - 1).c_str());
        m_frist2 = m_maaned == 12
                       ? Format("15. januar %d", m_aar + 1)
                       : Format("15. %s", datoer::GetMaanedNavn(m_maaned).c_str());
    }

    m_til15 = m_efter15 = m_fratraadt = m_iAlt = 0.0;
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    const platform::db::CDaoDatabase& database = m_database->GetDatabase();
    // A pay row whose scheme or balance could not be read adds nothing; its employee is
    // named with the cause once, and the amounts are said to be short.
    laesefejl::CKoersel koersel(database);
    std::set<std::string> udeladte;
    // A resigning salaried employee's balance counts once, however many pay rows.
    std::set<std::string> fratraadte;
    const Laeseudfald udfald = tabel.Laes(tabel.TableSql(kSelectMaaned), {m_seNr, m_aar, m_maaned}).ForHver([&](CTabelRecordset&) {
        CMedarbejderData m;
        tabel.ReadRow(m, nullptr);
        koersel.NaesteMedarbejder();
        // Each pay row is judged by its own period's scheme, read into a fresh record;
        // a period without one has the default scheme, FerieKonto.
        CMedarbejdereExtraData extra;
        if (!m_extra->ReadBySlutdato(m_seNr, m.cpr_nr, m.slutdato, extra))
            extra = CMedarbejdereExtraData();
        if (!koersel.Fejlet() && !IsFerieKonto(extra.feriepengeUdbetaler))
            return;
        const bool fratraeder = m.ophoerdato.GetOleDate() != 0.0 &&
                                m.ophoerdato.GetYear() == m_aar &&
                                m.ophoerdato.GetMonth() == m_maaned && m.afloen_form == 0;
        double fratraadt = 0.0;
        if (fratraeder && !fratraadte.contains(m.cpr_nr))
        {
            std::vector<int> aabne;
            CFerieAar::ListAabneOptjeningsaar(m.ophoerdato, aabne);
            for (int aar : aabne)
            {
                CFerieregnskabData optjent, saldo;
                CFerienedskrivArray nedskrivninger;
                if (!m_regnskab->ComputeSaldo(m.cpr_nr, m_seNr, aar, *m_saldoMedarbejdere,
                                              *m_extra, *m_nedskriv, optjent, nedskrivninger,
                                              saldo))
                    break;
                fratraadt += saldo.godtg;
            }
        }
        if (koersel.Fejlet())
        {
            if (udeladte.insert(m.cpr_nr).second)
                koersel.IkkeGjort(numre::FormatCprNr(m.cpr_nr) + "  " + m.navn);
            return;
        }
        (m.slutdato.GetDay() <= 15 ? m_til15 : m_efter15) += m.bogf_ferie;
        if (fratraeder && fratraadte.insert(m.cpr_nr).second)
            m_fratraadt += fratraadt;
    });
    if (udfald == Laeseudfald::Laesefejl || !udeladte.empty())
        platform::ui::Warning(laesefejl::KoerselTekst(CMedarbejdereTabel::kLaesefejlUfuldstaendig,
                                                      koersel, database,
                                                      "Ikke medregnet på grund af en fejl"));
    m_format.Round(m_til15);
    m_format.Round(m_efter15);
    m_format.Round(m_fratraadt);
    m_iAlt = m_format.Rounded(m_fratraadt + m_til15);
}

bool CFerieKontoBeloeb::LaesTekster(CFerieKontoTekster& felter)
{
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &m_laestFirma, &m_vistFirma))
        return false;
    for (const auto& [tekst, kolonne] : kTekster)
        m_vist.*tekst = m_laestFirma.*kolonne;
    felter = m_vist;
    return true;
}

Raekkeudfald CFerieKontoBeloeb::SaveCompanyText(CFerieKontoTekster& felter)
{
    const platform::db::CAendring aendringsnavn("CFerieKontoBeloeb::SaveCompanyText",
                                                m_vistFirma.stand);
    // A text the user left as it was shown writes nothing: closing the form untouched
    // never puts back what another workstation changed meanwhile.
    bool rettet[std::size(kTekster)] = {};
    bool nogen = false;
    for (std::size_t i = 0; i < std::size(kTekster); ++i)
    {
        const auto tekst = kTekster[i].first;
        rettet[i] = platform::text::Trim(felter.*tekst) != platform::text::Trim(m_vist.*tekst);
        nogen = nogen || rettet[i];
    }
    if (!nogen)
        return Raekkeudfald::Gjort;
    // Only the texts the user changed are laid over the row as it stands: one another
    // workstation changed too since it was shown is refused and told, not written over.
    const FirmaGemning udfald = CVirksomhedsdataTabel(m_database).GemRettet(
        m_vistFirma, m_laestFirma,
        [&](CFirmaData& firma) {
            for (std::size_t i = 0; i < std::size(kTekster); ++i)
                if (rettet[i])
                    firma.*kTekster[i].second = platform::text::Trim(felter.*kTekster[i].first);
        },
        {"Teksten kunne ikke gemmes i databasen.", lagring::kVinduetLukkes, ""});
    // Stored or refused, m_laestFirma is the row as it now stands: the form shows it, but for
    // a refused text, whose typing stays. That text then differs from the one shown, so that
    // storing it again is the user's choice over what was told.
    if (udfald == FirmaGemning::Gemt || udfald == FirmaGemning::Afvist)
        for (std::size_t i = 0; i < std::size(kTekster); ++i)
        {
            const auto [tekst, kolonne] = kTekster[i];
            m_vist.*tekst = m_laestFirma.*kolonne;
            if (!rettet[i] || udfald == FirmaGemning::Gemt)
                felter.*tekst = m_vist.*tekst;
        }
    return CVirksomhedsdataTabel::Raekke(udfald);
}

void CFerieKontoBeloeb::Draw(CUdskrift& w, int& page, int toOutput)
{
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &firma))
        return;
    const int pw = w.GetPrintableWidth();
    w.PrintLine(Format("Betaling til FerieKonto for %s\tudskrevet %s", MaanedTekst().c_str(),
                       platform::clock::Today().Format("%d/%m %Y").c_str()),
                page, toOutput);
    w.LineFeed(1.0, page);
    w.SelectBoldFont();
    w.PrintLine(Format("%s   %s", numre::FormatSeNr(firma.se_nr).c_str(),
                       firma.navn.c_str()),
                page, toOutput);
    w.SelectNormalFont();
    w.LineFeed(3.0, page);
    const int e = static_cast<int>(0.6 * pw);
    auto item = [&](const char* label, const std::string& value) {
        w.PrintLine(Format("%s\t%s", label, value.c_str()), page, toOutput, 0, e);
        w.LineFeed(1.3, page);
    };
    item("Frist", m_frist1);
    item("Feriepenge", m_format.Format(m_til15));
    item("Fratrådt funktionær", m_format.Format(m_fratraadt));
    item("I alt", m_format.Format(m_iAlt));
    w.LineFeed(3.0, page);
    item("Frist", m_frist2);
    item("Feriepenge", m_format.Format(m_efter15));
    w.LineFeed(3.0, page);
    const std::pair<const char*, const std::string*> texts[] = {
        {"Betalingslinje\t", &firma.feriebetalingslinje},
        {"Mail / info-felt\t", &firma.mailadr}};
    for (const auto& [label, value] : texts)
    {
        if (value->empty())
            continue;
        w.PrintLine(label, page, toOutput, 0, e);
        w.PrintLine(*value, page, toOutput, static_cast<int>(0.25 * pw));
        w.LineFeed(0.3, page);
    }
    w.ReleaseFonts();
}
