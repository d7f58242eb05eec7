#include "pay/CPeriodeDatoer.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenBeregner.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"

#include <algorithm>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{

/// True when the new date lies in the year of the date it replaces; where that date is
/// none (an imported period may have no disposition date), in the year of the period's
/// end date, or else of its start date. A period without any date takes every year.
bool IAarForPerioden(const CDateTime& ny, const CDateTime& foer, const Loenperiode& periode)
{
    for (const CDateTime* d : {&foer, &periode.slut, &periode.start})
        if (d->GetOleDate() != 0.0)
            return ny.GetYear() == d->GetYear();
    return true;
}

} // namespace

CPeriodeDatoer::CPeriodeDatoer(CLoenDatabase* database, const CSettings& settings)
    : m_database(database), m_settings(settings)
{
}

std::optional<Loenperiode> CPeriodeDatoer::ForrigePeriode(const std::string& seNr,
                                                          const std::string& cprNr,
                                                          const Loenperiode& current)
{
    Loenperiode forrige;
    CMedarbejdereTabel tabel(m_database);
    // The row right after the current period's row; the last such row counts.
    bool efterCurrent = false;
    const Laeseudfald udfald =
        tabel
            .Laes(tabel.TableSql("select startdato, slutdato, dispdato from %s where se_nr = ? "
                                 "and cpr_nr = ? order by slutdato desc"),
                  {seNr, cprNr}, false)
            .ForHver([&](CTabelRecordset& rs) {
                const Loenperiode raekke{rs.GetFieldValue("startdato").AsDate(),
                                         rs.GetFieldValue("slutdato").AsDate(),
                                         rs.GetFieldValue("dispdato").AsDate()};
                if (efterCurrent)
                    forrige = raekke;
                efterCurrent = raekke == current;
            });
    if (udfald != Laeseudfald::Ok)
        return std::nullopt;
    return forrige;
}

CPeriodeDatoer::Udfald CPeriodeDatoer::Change(const std::string& seNr, const std::string& cprNr,
                                              const VistePerioder& vist, const Loenperiode& ny)
{
    // Under the look the pay view read the periods with: the commit refuses the change when
    // another workstation wrote a row it moves after that look.
    const platform::db::CAendring aendringsnavn("CPeriodeDatoer::Change", vist.stand);
    const Loenperiode& current = vist.aktuel;
    const std::optional<Loenperiode> forrige = ForrigePeriode(seNr, cprNr, current);
    // Unchecked dates could put the period before the one it follows.
    if (!forrige)
    {
        ui::Warning("Lønperioderne kunne ikke læses fra databasen. Datoerne er ikke ændret.");
        return Udfald::Afvist;
    }
    if (!forrige->IsEmpty() && ny.slut <= forrige->slut)
    {
        ui::Message("Slutdatoen for perioden skal ligge senere end slutdatoen for den gamle "
                    "periode.",
                    ui::Buttons::Ok, ui::Icon::Warning, "Fejl i slutdato");
        return Udfald::Afvist;
    }
    if (!IAarForPerioden(ny.slut, current.slut, current)
        || !IAarForPerioden(ny.disp, current.disp, current))
    {
        ui::Message("Slut- og dispositionsdato skal ligge i samme år som de tidligere definerede "
                    "datoer.",
                    ui::Buttons::Ok, ui::Icon::Warning, "Fejl i datoer");
        return Udfald::Afvist;
    }

    namespace reg = data::tabelregister;
    // The line table is the calculator's too: it joins the set as its own class.
    std::vector<std::string> navne = {CMedarbejdereTabel::kTableName,
                                      CMedarbejdereExtraTabel::kTableName};
    for (const std::string& navn :
         reg::Navne({&reg::Tabel::flytStart, &reg::Tabel::flytPeriode, &reg::Tabel::flytSlut}))
        if (navn != CTillaegFradragTabel::kTableName
            && std::find(navne.begin(), navne.end(), navn) == navne.end())
            navne.push_back(navn);
    CTabelSaet tabeller(m_database, navne);
    auto& medarbejdere = static_cast<CMedarbejdereTabel&>(tabeller.Get(CMedarbejdereTabel::kTableName));
    auto& extraTabel =
        static_cast<CMedarbejdereExtraTabel&>(tabeller.Get(CMedarbejdereExtraTabel::kTableName));
    auto& tfTabel = static_cast<CTillaegFradragTabel&>(
        tabeller.Add(std::make_unique<CTillaegFradragTabel>(m_database)));

    // The period moved is the one shown, read under the write lock: never one another copy
    // of the program has started, removed or re-dated since. The previous period cannot
    // change while the current row keeps its dates.
    Udfald udfald = Udfald::Flyttet;
    const bool flyttet = tabeller.InTransaction(CMedarbejdereTabel::kTableName, [&] {
        CMedarbejderData r;
        if (!medarbejdere.ReadCurrent(seNr, cprNr, r))
        {
            if (!medarbejdere.ReadFailed())
                udfald = Udfald::Borte;
            return false;
        }
        // The very rows the view read, by their ids, with nothing under the employee written
        // elsewhere since its look; dates changed since only by this workstation's own stores
        // are the user's own word.
        if (visteperioder::Tjek(*m_database, seNr, cprNr, vist) != platform::db::Syn::Som)
        {
            udfald = Udfald::AndenPeriode;
            return false;
        }
        const bool startFlyttes = !(r.startdato == ny.start);
        const bool slutFlyttes = !(r.slutdato == ny.slut);
        if (startFlyttes || slutFlyttes)
        {
            if (startFlyttes
                && !tabeller.RunRegistered(&reg::Tabel::flytStart,
                                           {ny.start, r.startdato, cprNr, seNr}))
                return false;
            if (!tabeller.RunRegistered(
                    &reg::Tabel::flytPeriode,
                    {ny.start, ny.slut, r.startdato, r.slutdato, cprNr, seNr}))
                return false;
            if (slutFlyttes
                && !tabeller.RunRegistered(&reg::Tabel::flytSlut,
                                           {ny.slut, r.slutdato, cprNr, seNr}))
                return false;
        }

        r.startdato = ny.start;
        r.slutdato = ny.slut;
        r.dispdato = ny.disp;
        CMedarbejdereExtraData extra;
        const bool harExtra = extraTabel.ReadCurrent(seNr, cprNr, extra);
        const bool extraFlyttes = harExtra && !(extra.startdato == ny.start
                                                && extra.slutdato == ny.slut
                                                && extra.dispdato == ny.disp);
        extra.startdato = ny.start;
        extra.slutdato = ny.slut;
        extra.dispdato = ny.disp;
        CLoenBeregner beregner(&tfTabel, m_database, m_settings);
        beregner.SetAgeFlags(r);
        if (!(harExtra ? beregner.Compute(r, nullptr, nullptr, extra)
                       : beregner.Compute(r, nullptr, nullptr)))
            return false;
        if (!medarbejdere.Save(r, false))
        {
            ui::Warning(medarbejdere.GetSaveError());
            return false;
        }
        if (!extraFlyttes)
            return true;
        const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
        if (!extraTabel.Save(extra, false))
        {
            ui::Warning(skrivefejl::TabelTekst(skrivning, CMedarbejdereExtraTabel::kTableName));
            return false;
        }
        return true;
    });
    if (flyttet)
        return Udfald::Flyttet;
    if (udfald == Udfald::AndenPeriode)
        ui::Warning(platform::text::Format(
            "Lønperioden for %s er ændret fra en anden arbejdsstation, siden den blev vist her. "
            "Datoerne er ikke ændret.\n\nDe aktuelle data vises nu.",
            numre::FormatCprNr(cprNr).c_str()));
    return udfald == Udfald::Flyttet ? Udfald::Afvist : udfald;
}
