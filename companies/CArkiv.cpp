#include "companies/CArkiv.h"
#include "data/Blik.h"

#include "companies/CFirmaTabeller.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Firmaliste.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <functional>
#include <map>

using platform::db::CVariant;

namespace
{

// The company's row: by its number, and under the placeholder number, which several
// companies share, by its name too.
std::string FirmaBetingelse(const std::string& seNr)
{
    return seNr == kPlaceholderSeNr ? "se_nr = ? and navn = ?" : "se_nr = ?";
}

std::string FirmaVist(const ArkivLinje& firma)
{
    return "Virksomheden " + numre::FormatSeNrIf8(firma.nr) + " " + firma.navn;
}

platform::db::Params FirmaNoegle(const std::string& seNr, const std::string& navn)
{
    if (seNr == kPlaceholderSeNr)
        return {CVariant(seNr), CVariant(navn)};
    return {CVariant(seNr)};
}

// What a command on an archived line tells when the line is not as shown: hvad names it
// ("Virksomheden 12 34 56 78 Smeden"), gjort what was not done ("slettet").
struct ArkivTekster
{
    std::string hvad;
    const char* gjort;
};

std::string BorteTekst(const ArkivTekster& t)
{
    return platform::text::Format("%s findes ikke længere i arkivet (slettet eller flyttet fra "
                                  "en anden arbejdsstation, hvor nummeret også kan være "
                                  "ændret). Den er ikke %s.",
                                  t.hvad.c_str(), t.gjort);
}

std::string AendretTekst(const ArkivTekster& t)
{
    return platform::text::Format("%s er ændret, efter listen blev læst (måske på en anden "
                                  "arbejdsstation). Den er ikke %s. Listen viser den nu; vælg "
                                  "den igen, hvis den stadig skal være det.",
                                  t.hvad.c_str(), t.gjort);
}

// Reads the row's "archived" flag under the write lock, with what laest checks of the row
// (false: it is not the row shown, Borte), and acts only when it is set. handling refusing
// for a cause it found sets afvist, told once the lock is let go (Aendret). Every outcome
// but done is told here, a failure as fejl with its cause: the statements inside tell
// nothing.
ArkivSletning PaaArkiveret(CLoenDatabase* database, CTabel& tabel, const std::string& sql,
                           const platform::db::Params& noegle, const std::function<bool()>& laest,
                           const std::function<bool(std::string& afvist)>& handling,
                           const ArkivTekster& tekster, const std::string& fejl)
{
    const platform::db::CAendring aendringsnavn("PaaArkiveret", platform::db::kDel);
    const skrivefejl::CSkrivning skrivning(database->GetDatabase());
    ArkivSletning udfald = ArkivSletning::Fejlet;
    std::string afvist;
    const bool gjort = tabelrows::StilleTransaktion(database, [&] {
        bool fejlet = false;
        bool arkiveret = false;
        bool vist = true;
        if (!tabelrows::ReadFirst(
                tabel, sql, noegle,
                [&] {
                    arkiveret = tabel.Recordset().GetFieldValue(0).AsBool();
                    vist = laest();
                },
                false,
                &fejlet)
            || !vist)
        {
            udfald = fejlet ? ArkivSletning::Fejlet : ArkivSletning::Borte;
            return false;
        }
        if (!arkiveret)
        {
            udfald = ArkivSletning::Aktiv;
            return false;
        }
        udfald = ArkivSletning::Fejlet;
        if (handling(afvist))
            return true;
        if (!afvist.empty())
            udfald = ArkivSletning::Aendret;
        return false;
    });
    if (gjort)
        return ArkivSletning::Slettet;
    // Refused at the commit: a row it acts on was written elsewhere after the list was read.
    if (skrivning.Afvist())
    {
        udfald = ArkivSletning::Aendret;
        afvist = skrivning.Tekst(fejl);
    }
    // Told once the write lock is let go, never while a message waits.
    switch (udfald)
    {
    case ArkivSletning::Borte: platform::ui::Warning(BorteTekst(tekster)); break;
    case ArkivSletning::Aktiv:
        platform::ui::Warning(platform::text::Format(
            "%s er flyttet tilbage som aktiv fra en anden arbejdsstation. Den er ikke %s.",
            tekster.hvad.c_str(), tekster.gjort));
        break;
    case ArkivSletning::Aendret: platform::ui::Warning(afvist); break;
    case ArkivSletning::Fejlet: platform::ui::Warning(skrivning.Tekst(fejl)); break;
    case ArkivSletning::Slettet: break;
    }
    return udfald;
}

std::string AnsatVist(const std::string& cprNr)
{
    return "Medarbejderen med CPR-nr " + numre::FormatCprNr(cprNr);
}

// The employee's current row, by its number in the company: its stopped flag.
ArkivSletning PaaOphoert(CLoenDatabase* database, const std::string& seNr,
                         const ArkivLinje& ansat, const std::function<bool()>& handling,
                         const ArkivTekster& tekster, const std::string& fejl)
{
    CMedarbejdereTabel tabel(database);
    return PaaArkiveret(
        database, tabel,
        tabel.TableSql("select stoppet from %s where se_nr = ? and cpr_nr = ? and nyeste = -1"),
        {seNr, ansat.nr}, [] { return true; },
        [&](std::string&) {
            // Runs under the archive's look (the caller's change): a row another
            // workstation wrote under the employee since refuses it at the commit.
            return handling();
        },
        tekster, fejl);
}

} // namespace

CArkiv::CArkiv(CLoenDatabase* database) : m_database(database)
{
}

std::vector<ArkivLinje> CArkiv::Firmaer()
{
    std::vector<ArkivLinje> linjer;
    // The rows are taken before the list is read: one changed in between is held as it was,
    // so that a command on it finds it changed rather than act on more than the list shows.
    std::map<long long, platform::db::VistRaekke> viste;
    // Where the record of changes stood, before anything of the list is read.
    // Not read, every change counts: a command on a line finds it changed.
    const platform::db::Stand stand = blik::Laes(m_database->GetDatabase());
    try
    {
        for (platform::db::VistRaekke& vist : platform::db::LaesViste(
                 m_database->GetDatabase(), "Virksomhedsdata", "ophoert <> 0"))
            viste[vist.id] = std::move(vist);
    }
    catch (const platform::db::CDaoException&)
    {
        // Each company is then known by its id alone, and found changed.
    }
    for (const FirmaNavn& firma :
         LaesFirmaliste(m_database, FirmaUdvalg::Arkiverede).value_or(std::vector<FirmaNavn>()))
    {
        ArkivLinje linje{firma.seNr, firma.navn, {}, firma.id};
        const auto vist = viste.find(firma.id);
        // A row made in between: known by its id alone, it is never found as shown.
        linje.vist = vist != viste.end()
                         ? vist->second
                         : platform::db::VistRaekke{"Virksomhedsdata", firma.id, {}};
        linje.stand = stand;
        linje.ansatte = firmatabeller::LaesAnsatte(m_database, firma.seNr);
        linjer.push_back(std::move(linje));
    }
    return linjer;
}

Raekkeudfald CArkiv::FlytFirmaTilbage(const ArkivLinje& firma)
{
    // Under the archive's look: the archived flag is the one field written, so another
    // workstation's store of the company's other fields since is kept; the flag moved out
    // and back elsewhere after the look refuses the move at its commit.
    const platform::db::CAendring aendringsnavn("CArkiv::FlytFirmaTilbage", firma.stand);
    CVirksomhedsdataTabel tabel(m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    // The row the archive read, while it still has the number shown: another workstation
    // may have given that number to another archived company since.
    platform::db::Params params{false, CVariant(firma.id)};
    for (const CVariant& v : FirmaNoegle(firma.nr, firma.navn))
        params.push_back(v);
    params.push_back(true);
    Raekkeudfald udfald = Raekkeudfald::Fejlet;
    const bool gjort = tabelrows::StilleTransaktion(m_database, [&] {
        udfald = tabel.Aendr(tabel.TableSql("update %s set ophoert = ? where rowid = ? and "
                                            + FirmaBetingelse(firma.nr) + " and ophoert = ?"),
                             params);
        return udfald == Raekkeudfald::Gjort;
    });
    if (gjort)
        return Raekkeudfald::Gjort;
    // Told once the write lock is let go.
    if (udfald == Raekkeudfald::Borte)
    {
        platform::ui::Warning(BorteTekst({FirmaVist(firma), "flyttet tilbage"}));
        return Raekkeudfald::Borte;
    }
    platform::ui::Warning(skrivning.Tekst(platform::text::Format(
        "%s kunne ikke flyttes tilbage. Intet er ændret.", FirmaVist(firma).c_str())));
    return Raekkeudfald::Fejlet;
}

ArkivSletning CArkiv::SletFirma(const ArkivLinje& firma, CSettings* settings)
{
    const platform::db::CAendring aendringsnavn("CArkiv::SletFirma", firma.stand);
    CVirksomhedsdataTabel tabel(m_database);
    const std::string vist = numre::FormatSeNrIf8(firma.nr) + " " + firma.navn;
    const ArkivTekster tekster{"Virksomheden " + vist, "slettet"};
    // The row the archive read, by its id: gone, or under another number now (another
    // workstation may have given this number to another company), it is not the one shown.
    return PaaArkiveret(
        m_database, tabel, tabel.TableSql("select ophoert, se_nr, navn from %s where rowid = ?"),
        {CVariant(firma.id)},
        [&] {
            CFirmaData raekke;
            raekke.se_nr = tabel.Recordset().GetFieldValue(1).AsText();
            raekke.navn = tabel.Recordset().GetFieldValue(2).AsText();
            return VistFirma{firma.id, firma.nr, firma.navn, {}}.Er(raekke);
        },
        [&](std::string& afvist) {
            // The row itself as read: a field another workstation stored since goes unseen.
            if (platform::db::Tjek(m_database->GetDatabase(), {firma.vist})
                != platform::db::Syn::Som)
            {
                afvist = AendretTekst(tekster);
                return false;
            }
            // The employees go with the company: only those the archive read with it, each
            // row as read.
            const auto aendret = firmatabeller::AnsatteAendret(m_database, firma.nr,
                                                               firma.ansatte, vist, "slettet");
            if (!aendret)
                return false;
            afvist = *aendret;
            return afvist.empty()
                   && firmatabeller::Delete(m_database, settings, firma.id, firma.nr);
        },
        tekster, platform::text::Format("Virksomheden %s kunne ikke slettes. Intet er slettet.",
                                        vist.c_str()));
}

std::vector<ArkivLinje> CArkiv::Ophoerte(const std::string& seNr, int sortKolonne)
{
    static const char* const kOrden[] = {"cpr_nr", "navn", "ophoerdato"};
    const char* orden = kOrden[sortKolonne >= 0 && sortKolonne <= 2 ? sortKolonne : 0];
    std::vector<ArkivLinje> linjer;
    CMedarbejdereTabel tabel(m_database);
    // Not read, every change counts: a command on a line finds it changed.
    const platform::db::Stand stand = blik::Laes(m_database->GetDatabase());
    const std::string sql = tabel.TableSql("select cpr_nr, navn, ophoerdato from %s where "
                                           "se_nr = ? and nyeste = ? and stoppet = ? order by ")
                            + orden;
    const Laeseudfald udfald =
        tabel.Laes(sql, {seNr, true, true}, false).ForHver([&](CTabelRecordset& rs) {
            const platform::CDateTime dato = rs.GetFieldValue("ophoerdato").AsDate();
            linjer.push_back({rs.GetFieldValue("cpr_nr").AsText(),
                              rs.GetFieldValue("navn").AsText(), SkaermDato(dato)});
        });
    for (ArkivLinje& linje : linjer)
        linje.stand = stand;
    // The list as far as it got, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning("Arkivet kunne ikke læses helt. Kun de medarbejdere, der kunne "
                              "læses, vises.");
    return linjer;
}

Raekkeudfald CArkiv::FlytMedarbejderTilbage(const std::string& seNr, const ArkivLinje& ansat)
{
    const platform::db::CAendring aendringsnavn("CArkiv::FlytMedarbejderTilbage", ansat.stand);
    CMedarbejdereTabel tabel(m_database);
    const std::string hvad = AnsatVist(ansat.nr);
    switch (PaaOphoert(
        m_database, seNr, ansat,
        [&] {
            return tabel.ExecuteCount(tabel.TableSql("update %s set stoppet = ? where se_nr = ? "
                                                     "and cpr_nr = ? and stoppet = ?"),
                                      {false, seNr, ansat.nr, true})
                   > 0;
        },
        {hvad, "flyttet tilbage"},
        platform::text::Format("%s kunne ikke flyttes tilbage. Intet er ændret.", hvad.c_str())))
    {
    case ArkivSletning::Slettet: return Raekkeudfald::Gjort;
    case ArkivSletning::Fejlet: return Raekkeudfald::Fejlet;
    case ArkivSletning::Borte:
    case ArkivSletning::Aktiv:
    case ArkivSletning::Aendret: break;
    }
    return Raekkeudfald::Borte;
}

ArkivSletning CArkiv::SletMedarbejder(const std::string& seNr, const ArkivLinje& ansat)
{
    const platform::db::CAendring aendringsnavn("CArkiv::SletMedarbejder", ansat.stand);
    const std::string hvad = AnsatVist(ansat.nr);
    return PaaOphoert(
        m_database, seNr, ansat,
        [&] { return CSletMedarbejderTabeller(m_database).DeleteMedarbejder(ansat.nr, seNr); },
        {hvad, "slettet"},
        platform::text::Format("%s kunne ikke slettes. Intet er slettet.", hvad.c_str()));
}

bool CArkiv::IkkeLoennetSiden(const std::string& seNr, const std::string& cprNr,
                              const platform::CDateTime& dato)
{
    CMedarbejdereTabel tabel(m_database);
    CMedarbejderData record;
    return tabel.ReadLatest(seNr, cprNr, record) && record.slutdato < dato;
}

platform::CDateTime CArkiv::StandardSkaeringsdato(const platform::CDateTime& idag)
{
    const int aar = idag.GetYear() - 5;
    const int dag = std::min(idag.GetDay(), platform::CDateTime::DaysInMonth(aar, idag.GetMonth()));
    return platform::CDateTime(aar, idag.GetMonth(), dag);
}
