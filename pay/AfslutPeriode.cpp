#include "pay/AfslutPeriode.h"

#include "data/Antal.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "pay/CAendringsliste.h"
#include "pay/CPeriodeKontrol.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>

namespace ui = platform::ui;

namespace afslutperiode
{
namespace
{
// Every current, not stopped employee of the company with its dates, newest end first.
std::vector<CMedarbejderData> LaesAktuelle(CLoenDatabase* database, const std::string& seNr)
{
    std::vector<CMedarbejderData> raekker;
    CMedarbejdereTabel tabel(database);
    if (tabel.OpenSql(tabel.TableSql("select * from %s where se_nr = ? and nyeste = -1 and "
                                     "stoppet = 0 order by slutdato desc"),
                      {seNr}, true)
        == -1)
        return raekker;
    try
    {
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            CMedarbejderData m;
            tabel.ReadRow(m, nullptr);
            raekker.push_back(m);
        }
    }
    catch (const platform::db::CDaoException&)
    {
    }
    tabel.Close();
    return raekker;
}

Loenperiode PeriodeAf(const CMedarbejderData& m)
{
    return {m.startdato, m.slutdato, m.dispdato};
}
} // namespace

std::vector<AabenPeriode> LaesAabnePerioder(CLoenDatabase* database, const std::string& seNr)
{
    std::vector<AabenPeriode> perioder;
    for (const CMedarbejderData& m : LaesAktuelle(database, seNr))
    {
        if (m.startdato.GetOleDate() == 0)
            continue;
        auto it = std::find_if(perioder.begin(), perioder.end(),
                               [&](const AabenPeriode& p) { return p.periode == PeriodeAf(m); });
        if (it != perioder.end())
            ++it->antal;
        else
            perioder.push_back({PeriodeAf(m), 1});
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
                   CVaerktoej::FormatCprNr(cprNr).c_str(), navn.c_str()),
               ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!")
           == ui::Answer::Yes;
}

int Afslut(CLoenDatabase* database, const CSettings& settings, const std::string& seNr,
           const AabenPeriode& periode, IPeriodeDialoger& dialoger)
{
    std::vector<std::string> cprNumre;
    for (const CMedarbejderData& m : LaesAktuelle(database, seNr))
        if (PeriodeAf(m) == periode.periode)
            cprNumre.push_back(m.cpr_nr);

    CMedarbejdereTabel tabel(database);
    CPeriodeKontrol kontrol(database, settings);
    int lukket = 0;
    for (const std::string& cpr : cprNumre)
    {
        CMedarbejderData m;
        if (!tabel.ReadCurrent(seNr, cpr, m))
            continue;
        if (!m.bset && !AdvarOmUdskrift(cpr, m.navn))
            continue;
        CAendringsliste liste(database, settings);
        CAendringsLinjer rows;
        liste.CompareWithPrevious(m, rows);
        if (HasPeriodChanges(rows) && !dialoger.ShowAendringer(m, rows, true))
            continue;
        if (kontrol.ClosePeriod(cpr, seNr))
            ++lukket;
        else if (kontrol.Afbrudt())
            break;
    }
    // A run stopped by the user after the cause was told says no more unless some
    // employees were closed before.
    if (kontrol.Afbrudt() && lukket == 0)
        return 0;
    const std::string hvem =
        lukket == 0 ? std::string("Ingen medarbejdere") : Antal(lukket, "medarbejder", "medarbejdere");
    ui::Message(platform::text::Format("%s fik afsluttet perioden %s - %s.", hvem.c_str(),
                                       periode.periode.start.Format("%d-%m-%Y").c_str(),
                                       periode.periode.slut.Format("%d-%m-%Y").c_str()),
                ui::Buttons::Ok, ui::Icon::Information, "Information");
    return lukket;
}

} // namespace afslutperiode
