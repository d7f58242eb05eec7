#include "statistics/CMaerkedage.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "print/CUdskrift.h"

#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <cmath>

using platform::CDateTime;
using platform::text::Format;

namespace
{

bool HarDato(const CDateTime& d)
{
    return d.IsValid() && d.GetOleDate() != 0.0;
}

bool Foedsel(MaerkeListe liste)
{
    return liste == MaerkeListe::Foedselsdage || liste == MaerkeListe::RundeFoedselsdage;
}

} // namespace

CMaerkedage::CMaerkedage(CLoenDatabase* database, const std::string& seNr)
    : m_database(database), m_seNr(seNr)
{
}

bool CMaerkedage::Laes(MaerkeListe liste)
{
    m_raekker.clear();
    const bool foedsel = Foedsel(liste);
    const char* kolonne = foedsel ? "foedsel" : "ansatdato";
    const std::string sql =
        foedsel ? "select cpr_nr, navn, foedsel from %s where se_nr = ? and nyeste = -1 and "
                  "stoppet = 0 order by Month(foedsel), Day(foedsel)"
                : "select cpr_nr, navn, ansatdato from %s where se_nr = ? and nyeste = -1 and "
                  "stoppet = 0 and ansatdato IS NOT NULL order by ansatdato";
    CMedarbejdereTabel tabel(m_database);
    if (tabel.OpenSql(tabel.TableSql(sql), {m_seNr}, true) == -1)
    {
        tabel.Close();
        return false;
    }
    try
    {
        for (auto& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            CMaerkeRaekke r{rs.GetFieldValue("cpr_nr").AsText(),
                            rs.GetFieldValue("navn").AsText(),
                            rs.GetFieldValue(kolonne).AsDate()};
            // No employment date: on neither employment list; no birth date: still a birthday.
            if (foedsel || HarDato(r.dato))
                m_raekker.push_back(r);
        }
    }
    catch (const platform::db::CDaoException&)
    {
    }
    tabel.Close();
    return true;
}

std::vector<std::string> CMaerkedage::Linjer(MaerkeListe liste, int aar) const
{
    std::vector<std::string> linjer;
    for (const CMaerkeRaekke& r : m_raekker)
    {
        const std::string foedt = CVaerktoej::GetCprFoedselsdato(r.cprNr);
        const int aarDato = r.dato.GetYear();
        switch (liste)
        {
        case MaerkeListe::Anciennitet:
            linjer.push_back(Format("%s\t%s\t%d\t%s", foedt.c_str(), r.navn.c_str(),
                                    aar - aarDato, r.dato.Format("%d/%m %Y").c_str()));
            break;
        case MaerkeListe::Jubilaeer:
            if ((aarDato - aar) % 5 == 0)
                linjer.push_back(Format("%s\t%s\t%d\t%s", foedt.c_str(), r.navn.c_str(),
                                        aar - aarDato, r.dato.Format("%d/%m").c_str()));
            break;
        case MaerkeListe::Foedselsdage:
            linjer.push_back(Format("%s\t%s\t%s", foedt.c_str(), r.navn.c_str(),
                                    r.dato.Format("%d/%m").c_str()));
            break;
        case MaerkeListe::RundeFoedselsdage:
            if ((aarDato - aar) % 10 == 0)
                linjer.push_back(Format("%s\t%s\t%d\t%s", foedt.c_str(), r.navn.c_str(),
                                        aar - aarDato, r.dato.Format("%d/%m").c_str()));
            break;
        }
    }
    return linjer;
}

void CMaerkedage::Skriv(CUdskrift& u, int& page, int toOutput, MaerkeListe liste,
                        const CDateTime& idag) const
{
    const int aar = idag.GetYear();
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &firma))
        firma.navn.clear();
    u.SetTabStops(0, nullptr);
    u.PrintLine(Format("SE-nr: %s         Virksomhed: %s", CVaerktoej::FormatSeNr(m_seNr).c_str(),
                       firma.navn.c_str()),
                page, toOutput);
    u.LineFeed(1, page);
    struct Tekster
    {
        std::string titel;
        const char* sidste;
        const char* tredje;
        const char* overskrift;
    };
    const Tekster t = [&]() -> Tekster {
        switch (liste)
        {
        case MaerkeListe::Anciennitet:
            return {Format("Liste over medarbejdernes anciennitet i %d", aar), "Ansættelsesdato",
                    "År nr.   ", "Fødselsdato\tNavn\tÅr nr.\tAnsættelsesdato"};
        case MaerkeListe::Jubilaeer:
            return {Format("Liste over medarbejdere med jubilæum i %d", aar), "Dato  ",
                    "Jubilæum   ", "Fødselsdato\tNavn\tJubilæum\tDato  "};
        case MaerkeListe::Foedselsdage:
            return {"Liste over medarbejdernes fødselsdage", nullptr, nullptr,
                    "Fødselsdato\tNavn\tDato  "};
        case MaerkeListe::RundeFoedselsdage:
        default:
            return {Format("Liste over medarbejdere med rund fødselsdag i %d", aar), "Dato  ",
                    "År   ", "Fødselsdato\tNavn\tÅr\tDato  "};
        }
    }();
    u.PrintLine(t.titel, page, toOutput);
    u.LineFeed(1, page);
    const int tab1 = static_cast<int>(1.1 * u.GetTextWidth("01 01 01-1234"));
    if (t.sidste != nullptr)
        u.SetTabStops({tab1, u.GetPrintableWidth() - u.GetTextWidth(t.sidste) -
                                 u.GetTextWidth(t.tredje)});
    else
        u.SetTabStops({tab1});
    u.PrintLine(t.overskrift, page, toOutput);
    u.PrintRule(page, toOutput);
    for (const std::string& linje : Linjer(liste, aar))
        u.PrintLine(linje, page, toOutput);
    u.ReleaseFonts();
}
