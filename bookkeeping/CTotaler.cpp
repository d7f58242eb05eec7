/*
 * Adds up a company's pay rows into one set of totals for a calendar year and one for each of its
 * months, and lays a chosen month out beside its year for print or PDF. GetAar keeps each year it
 * has computed, separately for each date basis, and goes to CollectTotals for the pay rows only
 * when a year is missing. MakeUdskrift copies the figures into a plain struct, which Skriv prints
 * without touching the database. A total is known throughout by its position, so the labels, both
 * adding methods and the printing loop must agree on the order.
 */
#include "bookkeeping/CTotaler.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Datoer.h"
#include "data/Numre.h"
#include "employees/CTFCache.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "print/CUdskrift.h"

#include <algorithm>

using platform::text::Format;

const std::array<const char*, CTotalRaekke::kAntal>& CTotalRaekke::Labels()
{
    static const std::array<const char*, kAntal> labels = {
        "Løn",        "A-indkomst",         "A-skat",     "Arbejdsmarkedsbidrag",
        "SP-bidrag",  "Tillæg efter skat",  "Fradrag efter skat", "Kørselsgodtgørelse",
        "ATP ialt",   "Pensionsordning",    "SH"};
    return labels;
}

// Adds to what is already there, so one set can gather many rows. The positions follow Labels():
// moving an entry here means moving it there, in AddTilDato and in Skriv's test of position 4.
void CTotalRaekke::AddLoenseddel(const CMedarbejderData& m)
{
    beloeb[0] += m.ferie_lon;
    beloeb[1] += m.a_indkomst + m.feriepenge + m.sh_ubeskat_til_beskat + m.sh_til_beskat +
                 m.fv_ubeskat_til_beskat + m.fv_til_beskat - m.mpsyg;
    beloeb[2] += m.a_skat + m.sh_ubeskat_a_skat + m.sh_beskat_a_skat + m.bogf_ferie_a_skat +
                 m.fv_ubeskat_a_skat + m.fv_beskat_a_skat;
    beloeb[3] += m.ambi + m.sh_ubeskat_ambi + m.sh_beskat_ambi + m.bogf_ambi_ferie +
                 m.fv_ubeskat_ambi + m.fv_beskat_ambi;
    beloeb[4] += m.mp + m.mpf;
    beloeb[5] += m.tillaeg_efter_skat;
    beloeb[6] += m.fradrag_efter_skat;
    beloeb[7] += m.koersel + m.rejse;
    // The row's amount counts three times: an atp of 99 adds 297.
    beloeb[8] += 3 * m.atp;
    beloeb[9] += m.kapitalpension;
    beloeb[10] += m.sh;
}

// The amounts are already running totals, so the caller passes one row per employee. With 100, 200
// and 300 on three successive rows the year is 300; adding all three would give 600.
void CTotalRaekke::AddTilDato(const CMedarbejderData& m)
{
    beloeb[0] += m.ferie_lon_til_dato;
    beloeb[1] += m.a_indkomst_til_dato - m.mpsyg_til_dato;
    beloeb[2] += m.a_skat_til_dato;
    beloeb[3] += m.ambi_til_dato;
    beloeb[4] += m.mp_til_dato + m.mpf_til_dato;
    beloeb[5] += m.tillaeg_efter_skat_til_dato;
    beloeb[6] += m.fradrag_efter_skat_til_dato;
    beloeb[7] += m.koersel_til_dato;
    beloeb[8] += 3 * m.atp_til_dato;
    beloeb[9] += m.kapitalpension_til_dato;
    beloeb[10] += m.sh_til_dato;
}

CTotaler::CTotaler(CLoenDatabase* db, std::string seNr) : m_db(db), m_seNr(std::move(seNr)) {}

// The reference points into a vector: a later call that adds another year for the same basis can
// move the elements, so copy what must outlive that. A year without rows is kept as well, with
// zeros.
const CTotalAar& CTotaler::GetAar(Grundlag grundlag, int aar)
{
    auto& liste = m_aar[static_cast<int>(grundlag)];
    for (auto it = liste.rbegin(); it != liste.rend(); ++it)
        if (it->aar == aar)
            return *it;
    liste.push_back(CollectTotals(grundlag, aar));
    return liste.back();
}

CTotalAar CTotaler::CollectTotals(Grundlag grundlag, int aar)
{
    CTotalAar total;
    total.aar = aar;
    CMedarbejdereTabel tabel(m_db);
    const char* where =
        grundlag == Grundlag::Slutdato ? "Year(slutdato) = ?"
        : grundlag == Grundlag::Dispdato
            ? "Year(dispdato) = ?"
            : "((brugdisp = 0 and Year(startdato) = ?) or (brugdisp = -1 and Year(dispdato) = ?))";
    const std::string sql = tabel.TableSql(std::string("select * from %s where se_nr = ? and ") +
                                           where + " order by cpr_nr, slutdato desc");
    // Parameters are matched to the question marks by position. The mixed basis asks for the year
    // twice, once per date column, so 2024 is bound as number, 2024, 2024.
    platform::db::Params params{m_seNr, static_cast<long>(aar)};
    if (grundlag == Grundlag::Blandet)
        params.push_back(static_cast<long>(aar));
    // A row computed without what could not be read is not counted as if it were right:
    // it is left out, and its employee named with the cause.
    const platform::db::CDaoDatabase& database = m_db->GetDatabase();
    // Counted before the first read, so that a failure inside the row handling shows afterwards
    // even when the loop itself ends normally.
    const unsigned long fejlFoer = database.FailureCount();
    laesefejl::CKoersel koersel(database);
    CTFCache cache(m_db, sql, params, true);
    std::string sidsteCpr;
    bool foerste = true;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset&) {
        koersel.NaesteMedarbejder();
        CMedarbejderData m;
        tabel.ReadRow(m, &cache);
        // Rows come by CPR number, newest first: the year column is each employee's
        // year-to-date values of the newest row, not the sum of the months (an older row
        // does not stand in for a newest one that could not be read).
        const bool nyeste = foerste || m.cpr_nr != sidsteCpr;
        // Set before the failure check below: otherwise the next older row of an employee whose
        // newest row failed would pass as the newest. The separate first-row flag covers a first
        // CPR number that is empty and so equals the initial value.
        sidsteCpr = m.cpr_nr;
        foerste = false;
        if (koersel.Fejlet())
        {
            // An employee can have several failing rows but is named once.
            const std::string hvem = numre::FormatCprNr(m.cpr_nr) + "  " + m.navn;
            if (std::find(koersel.IkkeGjorte().begin(), koersel.IkkeGjorte().end(), hvem)
                == koersel.IkkeGjorte().end())
                koersel.IkkeGjort(hvem);
            return;
        }
        if (nyeste)
            total.raekker[0].AddTilDato(m);
        // The month must come from the same date that the query chose the row by. A row ending in
        // December 2023 with disposition date in January 2024 belongs to month 1 of 2024 on the
        // disposition basis.
        const bool vedDisp =
            grundlag == Grundlag::Dispdato || (grundlag == Grundlag::Blandet && m.brugdisp);
        const int maaned = (vedDisp ? m.dispdato : m.slutdato).GetMonth();
        // Index 0 holds the whole year, so a month outside 1 to 12 must not be used as an index.
        if (maaned >= 1 && maaned <= 12)
            total.raekker[maaned].AddLoenseddel(m);
    });
    // The totals of the rows read so far are shown, said to be short.
    if (udfald == Laeseudfald::Laesefejl || database.FailureCount() != fejlFoer)
    {
        std::string tekst = "Lønrækkerne kunne ikke alle læses fra databasen. Totalerne er "
                            "ufuldstændige.";
        if (!koersel.IkkeGjorte().empty())
            tekst += koersel.Rapport("Uden disse medarbejdere");
        else
            tekst += "\n\nÅrsag:\n" + laesefejl::Aarsag(database);
        platform::ui::Warning(tekst);
    }
    return total;
}

// The month runs from 1 to 12, as it indexes the totals directly, while the name lookup counts
// from 0: March is 3 in the totals and 2 for its name.
CTotaler::Udskrift CTotaler::MakeUdskrift(Grundlag grundlag, int aar, int maaned)
{
    Udskrift u;
    u.dato = platform::clock::Today().Format("%d/%m %Y");
    CFirmaData firma;
    u.firmaFundet = CVirksomhedsdataTabel(m_db).ReadBySeNr(m_seNr, &firma);
    u.seNr = m_seNr;
    u.firmanavn = firma.navn;
    u.maaned = datoer::GetMaanedNavn(maaned - 1);
    u.aar = aar;
    const CTotalAar& total = GetAar(grundlag, aar);
    u.maanedTotal = total.raekker[maaned];
    u.aarTotal = total.raekker[0];
    return u;
}

// The heading is already printed when a missing company gives false, so the caller should drop the
// output then, as GemPdf does by not saving.
bool CTotaler::Skriv(CUdskrift& u, int& page, int toOutput, const Udskrift& d)
{
    u.PrintLine(Format("Total for virksomhed udskrevet %s", d.dato.c_str()), page, toOutput);
    u.LineFeed(1, page);
    if (!d.firmaFundet)
        return false;
    u.PrintLine(Format("SE-nr: %s              %s", numre::FormatSeNr(d.seNr).c_str(),
                       d.firmanavn.c_str()),
                page, toOutput);
    u.LineFeed(3, page);
    u.SetTabStops(0, nullptr);
    const int w = u.GetPrintableWidth();
    // The month's and the year's columns are placed at 60 and 90 percent of the width: 120 and 180
    // on a width of 200.
    const int a = static_cast<int>(w * 0.6);
    const int b = static_cast<int>(w * 0.9);
    u.PrintLine("\t" + d.maaned, page, toOutput, 0, a);
    u.PrintLine(Format("\tHele %d", d.aar), page, toOutput, 0, b);
    u.LineFeed(2, page);
    CBeloebFormat format;
    for (int i = 0; i < CTotalRaekke::kAntal; ++i)
    {
        // SP is printed only when the year's total is above 0.
        if (i == 4 && !(d.aarTotal.beloeb[4] > 0.0))
            continue;
        const std::string label = CTotalRaekke::Labels()[i];
        u.PrintLine(label + "\t" + format.Format(d.maanedTotal.beloeb[i]), page, toOutput, 0, a);
        u.PrintLine("\t" + format.Format(d.aarTotal.beloeb[i]), page, toOutput, 0, b);
        // Fed once after both amounts, so they share a line. A skipped SP row leaves no gap, since
        // it never gets here.
        u.LineFeed(i + 1 == CTotalRaekke::kAntal ? 4 : 1, page);
    }
    u.ReleaseFonts();
    return true;
}

bool CTotaler::GemPdf(const std::filesystem::path& path, const Udskrift& data,
                      const UdskriftSettings& print, const PdfSettings& pdf)
{
    CPdfUdskrift writer(210, 297, false, print, pdf);
    int page = 1;
    if (!Skriv(writer, page, -1, data))
        return false;
    return writer.SaveToFile(path);
}
