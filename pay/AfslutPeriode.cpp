#include "pay/AfslutPeriode.h"

#include "data/Blik.h"
#include "data/Antal.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "pay/CAendringsliste.h"
#include "pay/CPeriodeKontrol.h"

#include "data/Fletning.h"
#include "pay/LoenAdvarsler.h"
#include "platform/MessageHook.h"
#include "platform/db/Aendringslog.h"
#include "platform/Text.h"

#include <algorithm>
#include <set>

namespace ui = platform::ui;

namespace afslutperiode
{
namespace
{
struct Aktuel
{
    std::string cprNr;
    Loenperiode periode;
};

// Every current, not stopped employee of the company with its dates, newest end first:
// only the columns used, so that a company of thousands reads little. laest turns false
// when an engine failure ended the reading; a table that could not be opened has told the
// user itself and gives no rows.
std::vector<Aktuel> LaesAktuelle(CLoenDatabase* database, const std::string& seNr, bool& laest)
{
    std::vector<Aktuel> raekker;
    CMedarbejdereTabel tabel(database);
    const std::string sql = tabel.TableSql("select cpr_nr, startdato, slutdato, dispdato from "
                                           "%s where se_nr = ? and nyeste = -1 and stoppet = 0 "
                                           "order by slutdato desc");
    const Laeseudfald udfald = tabel.Laes(sql, {seNr}).ForHver([&](CTabelRecordset& rs) {
        raekker.push_back({rs.GetFieldValue("cpr_nr").AsText(),
                           {rs.GetFieldValue("startdato").AsDate(),
                            rs.GetFieldValue("slutdato").AsDate(),
                            rs.GetFieldValue("dispdato").AsDate()}});
    });
    if (udfald == Laeseudfald::Laesefejl)
        laest = false;
    return raekker;
}

std::string Navngiv(const std::string& cprNr, const std::string& navn)
{
    return numre::FormatCprNr(cprNr) + "  " + navn;
}

std::string Liste(const std::vector<std::string>& linjer)
{
    std::string tekst;
    for (const std::string& linje : linjer)
        tekst += "\n" + linje;
    return tekst;
}

// The employees of the company another workstation changed anything under after blik, by
// CPR number; none when the record cannot be read (each close asks again under the write
// lock).
std::set<std::string> AndresAnsatte(CLoenDatabase* database, const std::string& seNr,
                                    const platform::db::Stand& blik)
{
    std::set<std::string> cprNumre;
    try
    {
        for (const platform::db::AndenAendring& a : platform::db::AndresAendringer(
                 database->GetDatabase(), blik, {platform::db::Omfang::Firma(seNr)}))
            cprNumre.insert(a.cpr);
    }
    catch (const platform::db::CDaoException&)
    {
    }
    return cprNumre;
}

} // namespace

std::vector<AabenPeriode> LaesAabnePerioder(CLoenDatabase* database, const std::string& seNr)
{
    std::vector<AabenPeriode> perioder;
    bool laest = true;
    // Before the list: a change made after it is no part of what the user saw.
    const platform::db::Stand blik = blik::Laes(database->GetDatabase());
    const std::vector<Aktuel> aktuelle = LaesAktuelle(database, seNr, laest);
    // The periods that could be read are offered; the user is told the list may lack some.
    if (!laest)
        ui::Warning(std::string(laesefejl::kMedarbejdere) +
                    " Listen over perioder er måske ikke komplet.");
    for (const Aktuel& m : aktuelle)
    {
        if (m.periode.start.GetOleDate() == 0)
            continue;
        auto it = std::find_if(perioder.begin(), perioder.end(),
                               [&](const AabenPeriode& p) { return p.periode == m.periode; });
        if (it == perioder.end())
            it = perioder.insert(perioder.end(), {m.periode, 0, blik});
        ++it->antal;
    }
    return perioder;
}

bool Bekraeft(const AabenPeriode& periode)
{
    return ui::Message("Afslut perioden for " + Antal(periode.antal, "medarbejder", "medarbejdere") +
                           "?\nPerioden kan genåbnes for den enkelte medarbejder, hvis man "
                           "fortryder.",
                       ui::Buttons::YesNo, ui::Icon::Question, "Bekræft periode-afslutning")
           == ui::Answer::Yes;
}

bool AdvarOmUdskrift(const std::string& cprNr, const std::string& navn)
{
    return ui::Message(
               platform::text::Format(
                   "%s %s\nDer er blevet foretaget ændringer siden lønafregningen sidst blev "
                   "udskrevet. Hvis der fortsættes nu vil bogføringen muligvis ikke stemme, og "
                   "et større afstemningsarbejde ved årsafslutningen vil muligvis kræves. Vær "
                   "opmærksom på, at ændringer for den nye lønperiode først skal foretages efter "
                   "'Afslut lønperiode' eller 'Start ny lønperiode'.\n\nEn god idé vil være at "
                   "svare Nej, tryk 'Vis lønafregning' og sammenlign med den lønafregning, "
                   "medarbejderen har fået.\n\nFortsæt alligevel ?",
                   numre::FormatCprNr(cprNr).c_str(), navn.c_str()),
               ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!", ui::Default::No)
           == ui::Answer::Yes;
}

int Afslut(CLoenDatabase* database, const CSettings& settings, const std::string& seNr,
           const AabenPeriode& periode, IPeriodeDialoger& dialoger)
{
    std::vector<std::string> cprNumre;
    // Employees in the period now that another workstation changed anything under since
    // the list's look: left open without a question, and named.
    std::vector<std::string> andre;
    bool laest = true;
    const std::vector<Aktuel> aktuelle = LaesAktuelle(database, seNr, laest);
    // Closing only the employees that happened to be read would leave the rest open unseen.
    if (!laest)
    {
        ui::Warning(std::string(laesefejl::kMedarbejdere) + " Perioden er ikke afsluttet.");
        return 0;
    }
    const std::set<std::string> aendretAndetSted = AndresAnsatte(database, seNr, periode.blik);
    for (const Aktuel& m : aktuelle)
        if (m.periode == periode.periode)
            (aendretAndetSted.count(m.cprNr) != 0 ? andre : cprNumre).push_back(m.cprNr);

    // Reads that fail are kept for the summary: the employees not closed are named there,
    // and the cause once.
    laesefejl::CKoersel koersel(database->GetDatabase());
    CMedarbejdereTabel tabel(database);
    std::vector<std::string> mangler;
    for (const std::string& cpr : cprNumre)
    {
        koersel.NaesteMedarbejder();
        CMedarbejderData m;
        if (!tabel.ReadCurrent(seNr, cpr, m))
            continue;
        // A tax card that could not be read is not a missing one: the close names it.
        if (std::string linje = loenadvarsler::Linje(*database, m);
            !linje.empty() && !koersel.Fejlet())
            mangler.push_back(std::move(linje));
    }
    if (!mangler.empty()
        && ui::Message(loenadvarsler::Besked(mangler, "Afslut perioden alligevel?"),
                       ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!", ui::Default::No)
               != ui::Answer::Yes)
        return 0;
    CPeriodeKontrol kontrol(database, settings);
    // One change list for the run: its table objects serve every employee.
    CAendringsliste liste(database, settings);
    int lukket = 0;
    // Employees left open, as "cpr  navn": another workstation changed them, or their
    // period, after the look; those whose close failed are kept by the run (koersel).
    std::vector<std::string> flyttet;
    // Employees whose period this workstation closed or moved since the list was read.
    std::vector<std::string> egneFlyttet;
    // Employees another workstation deleted since the list was read.
    std::vector<std::string> borte;
    // A period found moved is told as another workstation's only when one changed the
    // employee after the look.
    const auto flyt = [&](const std::string& cpr, const std::string& navn) {
        bool andenStation = true;
        try
        {
            andenStation = platform::db::AndreHarAendret(
                database->GetDatabase(), periode.blik, {platform::db::Omfang::Ansat(seNr, cpr)});
        }
        catch (const platform::db::CDaoException&)
        {
        }
        (andenStation ? flyttet : egneFlyttet).push_back(Navngiv(cpr, navn));
    };
    for (const std::string& cpr : andre)
    {
        CMedarbejderData m;
        (void)tabel.ReadCurrentStored(seNr, cpr, {"navn"}, m);
        flyttet.push_back(Navngiv(cpr, m.navn));
    }
    for (const std::string& cpr : cprNumre)
    {
        koersel.NaesteMedarbejder();
        // What the questions and the change list need of the row; the close reads it whole.
        CMedarbejderData m;
        if (!tabel.ReadCurrentStored(seNr, cpr, {"navn", "bset", "slutdato", "dispdato"}, m))
        {
            if (koersel.Fejlet())
                koersel.IkkeGjort(Navngiv(cpr, m.navn));
            else
                borte.push_back(Navngiv(cpr, m.navn));
            continue;
        }
        // Another copy of the program may have closed it since the list was read.
        if (!(Loenperiode{m.startdato, m.slutdato, m.dispdato} == periode.periode))
        {
            flyt(cpr, m.navn);
            continue;
        }
        if (!m.bset && !AdvarOmUdskrift(cpr, m.navn))
            continue;
        CAendringsLinjer rows;
        liste.CompareWithPrevious(m, rows);
        // Changes that could not be read are not shown as none; a lock held by another
        // copy is the close's to ask about.
        if (koersel.Fejlet() && !laesefejl::Laast(database->GetDatabase()))
        {
            koersel.IkkeGjort(Navngiv(cpr, m.navn));
            continue;
        }
        if (HasPeriodChanges(rows) && !dialoger.ShowAendringer(m, rows, true))
            continue;
        const CPeriodeKontrol::Lukning lukning =
            kontrol.ClosePeriod(cpr, seNr, periode.periode, nullptr, {}, &periode.blik);
        if (lukning == CPeriodeKontrol::Lukning::Lukket)
            ++lukket;
        else if (lukning == CPeriodeKontrol::Lukning::AndenPeriode)
            flyt(cpr, m.navn);
        else if (lukning == CPeriodeKontrol::Lukning::Borte)
            borte.push_back(Navngiv(cpr, m.navn));
        else if (kontrol.Afbrudt())
            break;
        else
            koersel.IkkeGjort(Navngiv(cpr, m.navn));
    }
    // A run stopped by the user after the cause was told says no more unless some
    // employees were closed before.
    if (kontrol.Afbrudt() && lukket == 0)
        return 0;
    const std::string hvem =
        lukket == 0 ? std::string("Ingen medarbejdere") : Antal(lukket, "medarbejder", "medarbejdere");
    std::string tekst = platform::text::Format("%s fik afsluttet perioden %s - %s.", hvem.c_str(),
                                               SkaermDato(periode.periode.start).c_str(),
                                               SkaermDato(periode.periode.slut).c_str());
    if (!flyttet.empty())
        tekst += "\n\nIkke afsluttet her, fordi perioden allerede var afsluttet eller ændret "
                 "fra en anden arbejdsstation:"
                 + Liste(flyttet);
    if (!egneFlyttet.empty())
        tekst += "\n\nIkke afsluttet, fordi perioden er afsluttet eller ændret, efter at listen "
                 "blev vist:"
                 + Liste(egneFlyttet);
    if (!borte.empty())
        tekst += "\n\nIkke afsluttet, fordi medarbejderen ikke længere findes (slettet fra en "
                 "anden arbejdsstation):"
                 + Liste(borte);
    tekst += koersel.Rapport("Ikke afsluttet på grund af en fejl (intet er ændret)");
    const bool udeladt = !flyttet.empty() || !egneFlyttet.empty() || !borte.empty()
                         || !koersel.IkkeGjorte().empty();
    ui::Message(tekst, ui::Buttons::Ok, udeladt ? ui::Icon::Warning : ui::Icon::Information,
                udeladt ? "Advarsel!" : "Information");
    return lukket;
}

} // namespace afslutperiode
