#include "statistics/CDABarsel.h"

#include "app/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "print/CUdskrift.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/JetSql.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

using platform::CDateTime;
using platform::text::Format;

namespace
{

constexpr double kDabStart = 38534.0; // 1 July 2005

bool Before(int y1, int m1, int d1, int y2, int m2, int d2)
{
    return std::make_tuple(y1, m1, d1) < std::make_tuple(y2, m2, d2);
}

std::string Oere(const char* format, double kroner)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, std::round(kroner * 100.0));
    return buf;
}

std::string Cp1252(const std::string& s)
{
    return platform::text::ToCp1252(s).bytes;
}

} // namespace

CDABarsel::CDABarsel(CLoenDatabase* database, const CSettings& settings)
    : m_database(database), m_settings(settings)
{
}

const char* CDABarsel::OrdningTekst(int ordning)
{
    switch (ordning)
    {
    case 0: return "Ingen";
    case 1: return "Obligatorisk";
    case 2: return "Frivillig";
    default: return "";
    }
}

void CDABarsel::LaesFirmaer(const std::string& aktuelSeNr)
{
    m_firmaer.clear();
    CVirksomhedsdataTabel tabel(m_database);
    try
    {
        if (tabel.OpenSql(tabel.TableSql("select * from %s where ophoert = 0 order by navn"), {},
                          true) != -1)
            for (auto& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
            {
                DABarselFirma f;
                f.seNr = rs.GetFieldValue("se_nr").AsText();
                f.navn = rs.GetFieldValue("navn").AsText();
                f.valgt = f.seNr == aktuelSeNr;
                m_firmaer.push_back(f);
            }
    }
    catch (const platform::db::CDaoException&)
    {
    }
    tabel.Close();
}

void CDABarsel::LaesKvartaler()
{
    m_kvartaler.clear();
    m_raekker.clear();
    m_aar = 0;
    std::set<std::string> valgte;
    for (const DABarselFirma& f : m_firmaer)
        if (f.valgt)
            valgte.insert(f.seNr);
    CMedarbejdereTabel tabel(m_database);
    try
    {
        if (tabel.OpenSql(tabel.TableSql("select distinct slutdato, se_nr from %s where "
                                         "slutdato >= ? order by slutdato desc"),
                          {kDabStart}, true) != -1)
            for (auto& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
            {
                if (valgte.count(rs.GetFieldValue("se_nr").AsText()) == 0)
                    continue;
                const CDateTime slut = rs.GetFieldValue("slutdato").AsDate();
                const std::pair<int, int> k{slut.GetYear(), CVaerktoej::GetKvartal(slut)};
                if (std::find(m_kvartaler.begin(), m_kvartaler.end(), k) == m_kvartaler.end())
                    m_kvartaler.push_back(k);
            }
    }
    catch (const platform::db::CDaoException&)
    {
    }
    tabel.Close();
}

void CDABarsel::VaelgKvartal(int index, bool kunAlder)
{
    if (index < 0 || index >= static_cast<int>(m_kvartaler.size()))
        return;
    m_aar = m_kvartaler[static_cast<std::size_t>(index)].first;
    m_kvartal = m_kvartaler[static_cast<std::size_t>(index)].second;
    m_foerste = CDateTime(m_aar, 3 * m_kvartal + 1, 1);
    const CDateTime sidsteMaaned(m_aar, 3 * m_kvartal + 3, 1);
    m_sidste = CDateTime(m_aar, 3 * m_kvartal + 3, CVaerktoej::GetDageIMaaned(sidsteMaaned));
    LaesMedarbejdere(kunAlder);
}

bool CDABarsel::IAlder(const CDateTime& foedsel, const CDateTime& foerste, const CDateTime& sidste)
{
    const int y = foedsel.GetYear();
    const int m = foedsel.GetMonth();
    const int d = foedsel.GetDay();
    return Before(y + 18, m, d - 1, sidste.GetYear(), sidste.GetMonth(), sidste.GetDay()) &&
           Before(foerste.GetYear(), foerste.GetMonth(), foerste.GetDay(), y + 67, m, d);
}

void CDABarsel::LaesMedarbejdere(bool kunAlder)
{
    m_raekker.clear();
    if (!HarKvartal())
        return;
    std::set<std::string> valgte;
    for (const DABarselFirma& f : m_firmaer)
        if (f.valgt)
            valgte.insert(f.seNr);
    CBeloebFormat fmt;
    CMedarbejdereTabel tabel(m_database);
    try
    {
        if (tabel.OpenSql(tabel.TableSql("select * from %s where slutdato >= ?"),
                          {m_foerste.GetOleDate()}, true) != -1)
        {
            CMedarbejderData r;
            while (tabel.HasRows() && tabel.ReadNext(r))
            {
                const CDateTime slut = r.slutdato.DateOnly();
                if (valgte.count(r.se_nr) == 0 || slut < m_foerste || m_sidste < slut)
                    continue;
                if (kunAlder && !IAlder(r.foedsel, m_foerste, m_sidste))
                    continue;
                auto it = std::find_if(m_raekker.begin(), m_raekker.end(), [&](const auto& x) {
                    return x.seNr == r.se_nr && x.cprNr == r.cpr_nr;
                });
                if (it == m_raekker.end())
                    it = m_raekker.insert(m_raekker.end(), CDABarselRaekke{});
                it->seNr = r.se_nr;
                it->cprNr = r.cpr_nr;
                it->medarbNr = r.medarbnr;
                it->navn = r.navn;
                // Each row rounded to øre before it is added.
                it->bidrag += fmt.Rounded(CVaerktoej::GetDABarselBidrag(r, m_settings));
                it->atp += fmt.Rounded(3 * r.atp);
            }
        }
    }
    catch (const platform::db::CDaoException&)
    {
    }
    tabel.Close();
    for (CDABarselRaekke& raekke : m_raekker)
    {
        // The scheme of the current row; an employee without one is in none.
        CMedarbejderData aktuel;
        raekke.ordning = CMedarbejdereTabel(m_database).ReadCurrent(raekke.seNr, raekke.cprNr,
                                                                    aktuel)
                             ? aktuel.dabarsel
                             : 0;
    }
}

std::vector<std::size_t> CDABarsel::Orden(int sortKey) const
{
    auto firmaIndex = [this](const std::string& seNr) {
        for (std::size_t i = 0; i < m_firmaer.size(); ++i)
            if (m_firmaer[i].seNr == seNr)
                return i;
        return m_firmaer.size();
    };
    std::vector<std::size_t> orden(m_raekker.size());
    for (std::size_t i = 0; i < orden.size(); ++i)
        orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        const CDABarselRaekke& x = m_raekker[a];
        const CDABarselRaekke& y = m_raekker[b];
        const std::size_t fx = firmaIndex(x.seNr);
        const std::size_t fy = firmaIndex(y.seNr);
        if (fx != fy)
            return fx < fy;
        switch (sortKey)
        {
        case 0: return x.cprNr < y.cprNr;
        case 1: return std::atoi(x.medarbNr.c_str()) < std::atoi(y.medarbNr.c_str());
        case 2: return platform::db::CompareDanish(x.navn, y.navn) < 0;
        default: return false;
        }
    });
    return orden;
}

void CDABarsel::TaelMedarbejdere()
{
    for (DABarselFirma& f : m_firmaer)
    {
        f.antal = 0;
        if (!f.valgt || !HarKvartal())
            continue;
        CMedarbejdereTabel tabel(m_database);
        try
        {
            if (tabel.OpenSql(tabel.TableSql("select count(*) as n from (select distinct cpr_nr "
                                             "from %s where se_nr = ? and slutdato >= ? and "
                                             "slutdato < ?)"),
                              {f.seNr, m_foerste.GetOleDate(), m_sidste.GetOleDate() + 1.0},
                              true) != -1 &&
                tabel.HasRows())
                f.antal = static_cast<int>(tabel.Recordset().GetFieldValue("n").AsLong());
        }
        catch (const platform::db::CDaoException&)
        {
            f.antal = 0;
        }
        tabel.Close();
    }
}

bool CDABarsel::SaetOrdning(const std::vector<std::size_t>& raekker, int ordning)
{
    bool ok = true;
    CMedarbejdereTabel tabel(m_database);
    for (std::size_t i : raekker)
    {
        if (i >= m_raekker.size())
            return false;
        CDABarselRaekke& r = m_raekker[i];
        r.ordning = ordning;
        ok = tabel.ExecuteSql(tabel.TableSql("update %s set dabarsel = ? where se_nr = ? and "
                                             "cpr_nr = ? and nyeste = -1"),
                              {ordning, r.seNr, r.cprNr}) == 1 &&
             ok;
    }
    return ok;
}

void CDABarsel::Skriv(CUdskrift& u, int& page, int toOutput, const std::vector<std::size_t>& orden,
                      const CDateTime& idag) const
{
    CBeloebFormat fmt;
    const int w = u.GetPrintableWidth();
    const int xName = u.GetTextWidth("01 01 01-1234  ");
    const int xB = w - u.GetTextWidth("   obligatorisk") - u.GetTextWidth("   9.999,99");
    const int xA = w - u.GetTextWidth("   obligatorisk");
    const int xS = w - u.GetTextWidth("Obligatorisk");
    u.SetTabStops(0, nullptr);
    u.PrintLine("INDBERETNING TIL DA-BARSEL\tUdskrevet " + idag.Format("%#d/%#m-%y"), page,
                toOutput);
    u.LineFeed(1, page);
    bool foerste = true;
    for (const DABarselFirma& f : m_firmaer)
    {
        if (!f.valgt)
            continue;
        if (!foerste)
            u.PrintRule(page, toOutput);
        foerste = false;
        u.PrintLine("CVR-nummer:   " + CVaerktoej::FormatSeNr(f.seNr) + "\t", page, toOutput, 0,
                    w);
        u.PrintLine("Firma:   " + f.navn, page, toOutput, w / 2);
        u.PrintLine(Format("Opkrævningskvartal:   %d. kvartal %d\t", m_kvartal + 1, m_aar), page,
                    toOutput, 0, w);
        u.PrintLine(Format("Antal medarbejdere i perioden:   %d", f.antal), page, toOutput,
                    w / 2);
        u.LineFeed(0.5, page);
        u.PrintLine("\tBarsels-", page, toOutput);
        u.PrintLine("Fødselsdato\t", page, toOutput, 0, xName);
        u.PrintLine("Navn\tBarselsbidrag", page, toOutput, xName, xB);
        u.PrintLine("\tATP", page, toOutput, 0, xA);
        u.PrintLine("\tordning", page, toOutput);
        u.LineFeed(0.5, page);
        double bidrag = 0.0;
        double atp = 0.0;
        for (std::size_t i : orden)
        {
            const CDABarselRaekke& r = m_raekker[i];
            if (r.seNr != f.seNr || r.ordning == 0)
                continue;
            u.PrintLine(CVaerktoej::GetCprFoedselsdato(r.cprNr) + "\t", page, toOutput, 0, xName);
            u.PrintLine(r.navn + "\t" + fmt.Format(r.bidrag), page, toOutput, xName, xB);
            u.PrintLine("\t" + fmt.Format(r.atp), page, toOutput, 0, xA);
            u.PrintLine(r.ordning == 1 ? "Obligatorisk" : "Frivillig", page, toOutput, xS);
            bidrag += r.bidrag;
            atp += r.atp;
        }
        u.LineFeed(0.5, page);
        u.PrintLine("Ialt\t" + fmt.Format(bidrag), page, toOutput, 0, xB);
        u.PrintLine("\t" + fmt.Format(atp), page, toOutput, 0, xA);
        u.LineFeed(1, page);
    }
    u.ReleaseFonts();
}

std::string CDABarsel::DabFil(const std::string& indberetter, const std::string& tidsstempel) const
{
    std::string fil = Format("00%sDAB     %s\r\n", indberetter.c_str(), tidsstempel.c_str());
    int antal01 = 0;
    int antal02 = 0;
    double total = 0.0;
    for (const DABarselFirma& f : m_firmaer)
    {
        if (!f.valgt)
            continue;
        const bool tilmeldt = std::any_of(m_raekker.begin(), m_raekker.end(), [&](const auto& r) {
            return r.seNr == f.seNr && r.ordning != 0;
        });
        fil += Format("01%s%c%d%d\r\n", f.seNr.c_str(), tilmeldt ? '1' : '2', m_aar,
                      m_kvartal + 1);
        int antal = 0;
        double sum = 0.0;
        for (const CDABarselRaekke& r : m_raekker)
        {
            if (r.seNr != f.seNr || r.ordning <= 0)
                continue;
            // The name is cut to its field, so that the record keeps its length.
            std::string navn = Cp1252(r.navn).substr(0, 34);
            navn.resize(34, ' ');
            std::string cpr = r.cprNr;
            cpr.resize(std::max<std::size_t>(cpr.size(), 10), ' ');
            fil += "02" + f.seNr + cpr + Format("%d%d", m_aar, m_kvartal + 1) + navn +
                   Oere("%09.0f", r.bidrag) + Oere("%09.0f", r.atp) +
                   (r.ordning == 1 ? "O" : "F") + "\r\n";
            ++antal;
            sum += r.bidrag;
        }
        fil += Format("03%s%d%d%05d%08d", f.seNr.c_str(), m_aar, m_kvartal + 1, f.antal, antal) +
               Oere("%012.0f", sum) + "\r\n";
        ++antal01;
        antal02 += antal;
        total += sum;
    }
    fil += Format("99%08d%08d%08d", antal01, antal02, antal01) + Oere("%012.0f", total) + "\r\n";
    return fil;
}

bool CDABarsel::SkrivDabFil(const std::filesystem::path& mappe, const std::string& indberetter,
                            const CDateTime& nu, std::filesystem::path* fil) const
{
    namespace ui = platform::ui;
    const bool valgt = std::any_of(m_firmaer.begin(), m_firmaer.end(),
                                   [](const DABarselFirma& f) { return f.valgt; });
    if (!valgt || !HarKvartal() || indberetter.empty())
    {
        ui::Message("Vælg de virksomheder og det kvartal, der skal indberettes.");
        return false;
    }
    const std::string stempel = nu.Format("%Y%m%d%H%M%S") + "000000";
    const std::filesystem::path sti = mappe / ("DAB." + indberetter + "." + stempel + ".txt");
    std::error_code ec;
    if (std::filesystem::exists(sti, ec))
    {
        // Two files in one second would have one name: the first is kept.
        ui::Message(Format("Der findes allerede en fil med navnet:\n%s\n\nFilen er ikke dannet. "
                           "Prøv igen om et øjeblik.",
                           sti.string().c_str()),
                    ui::Buttons::Ok, ui::Icon::Warning);
        return false;
    }
    if (!platform::file::WriteAllReplacing(sti, DabFil(indberetter, stempel)))
    {
        ui::Message("Der opstod en fejl ved dannelse af filen!", ui::Buttons::Ok,
                    ui::Icon::Warning);
        return false;
    }
    if (fil != nullptr)
        *fil = sti;
    ui::Message(Format("Filen er dannet!\nFilens navn er:\n%s", sti.string().c_str()));
    return true;
}
