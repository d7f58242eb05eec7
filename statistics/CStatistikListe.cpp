#include "statistics/CStatistikListe.h"

#include "data/Blik.h"
#include "data/CLoenDatabase.h"
#include "data/Fletning.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoException.h"

#include <algorithm>

namespace ui = platform::ui;

CStatistikListe::CStatistikListe(CLoenDatabase* database, std::string seNr)
    : m_database(database), m_seNr(std::move(seNr)), m_statinfo(database)
{
}

std::string CStatistikListe::GetRunText(const CStatinfoData& run)
{
    if (run.type == 0)
        return platform::text::Format("Struktur-statistik %d", run.aar);
    return platform::text::Format("Konjunktur-statistik %d %d. kvartal", run.aar, run.kvt + 1);
}

void CStatistikListe::LoadRuns()
{
    const platform::db::Stand blik = blik::Laes(m_database->GetDatabase());
    m_runs = m_statinfo.ReadAll("select * from %s where se_nr = ? order by id desc", {m_seNr});
    m_blikke.clear();
    for (const CStatinfoData& run : m_runs)
        m_blikke[run.id] = blik;
    Vis("se_nr = ?", {m_seNr});
}

void CStatistikListe::Vis(const std::string& betingelse, const platform::db::Params& params)
{
    try
    {
        for (platform::db::VistRaekke& r :
             platform::db::LaesViste(m_database->GetDatabase(), CStatinfoTabel::kTableName,
                                     betingelse, params))
            m_viste[static_cast<int>(r.id)] = std::move(r);
    }
    catch (const platform::db::CDaoException&)
    {
        // A run not read here is deleted unchecked, as the list showed it.
    }
}

int CStatistikListe::NewRun()
{
    const platform::db::CAendring aendringsnavn("CStatistikListe::NewRun", platform::db::kSkaermUdenBlik);
    CStatinfoData run;
    run.se_nr = m_seNr;
    // Taken before the run is made: every later write of it by another workstation counts.
    platform::db::Stand blik = blik::Laes(m_database->GetDatabase());
    // The run and its default extracts are one change: whole or nothing.
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    const bool gemt = tabelrows::StilleTransaktion(m_database, [&] {
        run.id = m_statinfo.Save(run, true);
        return run.id != -1 && AddDefaultExtracts(run);
    });
    if (!gemt)
    {
        ui::Warning(skrivning.Tekst("Den nye statistik kunne ikke gemmes. Intet er gemt."));
        return -1;
    }
    m_runs.insert(m_runs.begin(), run);
    m_blikke[run.id] = std::move(blik);
    Vis("id = ?", {run.id});
    return 0;
}

bool CStatistikListe::AddDefaultExtracts(const CStatinfoData& run)
{
    CStatudtrTabel statudtr(m_database);
    bool gemt = true;
    auto add = [&](int felt, int type, const std::string& tekst, bool beloeb) {
        CStatudtrData def;
        def.statid = run.id;
        def.felt = felt;
        def.type = type;
        def.tekst = tekst;
        def.udtrbeloeb = beloeb;
        gemt = gemt && statudtr.Save(def, true) != -1;
    };
    // Every holiday supplement line of the year feeds field 25.
    CTillaegFradragTabel linjer(m_database);
    std::vector<std::string> tekster;
    gemt = linjer
               .Laes(linjer.TableSql("select * from %s where se_nr = ? and Year(startdato) <= ? "
                                     "and Year(slutdato) >= ? and kode = ?"),
                     {m_seNr, run.aar, run.aar, 1}, false)
               .ForHver([&](CTabelRecordset& rs) {
                   std::string tekst = rs.GetFieldValue("text").AsText();
                   if (tekst.find("Ferietillæg") != std::string::npos)
                       tekster.push_back(std::move(tekst));
               })
           == Laeseudfald::Ok;
    for (const std::string& tekst : tekster)
        add(25, CStatudtrData::kTillaeg, tekst, true);
    add(10, CStatudtrData::kAtpTimer, "ATP timer", true);
    add(210, CStatudtrData::kAtpTimer, "ATP timer", true);
    add(2010, CStatudtrData::kAkkordloen, "Akkordløn", true);
    add(2010, CStatudtrData::kAtpTimer, "ATP timer", false);
    add(2020, CStatudtrData::kTimeloen, "Timeløn", true);
    add(2020, CStatudtrData::kAtpTimer, "ATP timer", false);
    return gemt;
}

bool CStatistikListe::LoadRun(int index, CStatinfoData& run)
{
    if (index < 0 || index >= static_cast<int>(m_runs.size()))
        return false;
    CStatinfoData nu;
    platform::db::Stand blik = blik::Laes(m_database->GetDatabase());
    if (!m_statinfo.FindById(m_runs[index].id, nu))
        return false;
    m_runs[index] = run = nu;
    m_blikke[nu.id] = std::move(blik);
    Vis("id = ?", {nu.id});
    return true;
}

bool CStatistikListe::StoreRun(int index, CStatinfoData& rettet)
{
    const platform::db::CAendring aendringsnavn("CStatistikListe::StoreRun", platform::db::kSkaermUdenBlik);
    if (index < 0 || index >= static_cast<int>(m_runs.size()))
        return false;
    using I = CStatinfoData;
    static const std::vector<fletning::Gruppe<I>> kGrupper = fletning::Grupper<I>(
        m_statinfo.GetKolonner(), {{"Statistikkens type, år og kvartal", {&I::type, &I::aar, &I::kvt}}});
    I& laest = m_runs[index];
    rettet.id = laest.id;
    rettet.se_nr = laest.se_nr;
    if (std::all_of(kGrupper.begin(), kGrupper.end(),
                    [&](const fletning::Gruppe<I>& g) { return fletning::Ens(rettet, laest, g); }))
        return true;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    bool borte = false;
    std::string modstrid;
    const fletning::Udfald udfald = fletning::GemFlettet<I>(
        m_database->GetDatabase(), m_statinfo.GetTableName(), m_blikke[laest.id], laest, rettet,
        kGrupper,
        [&](I& nu) {
            bool fejlet = false;
            const bool fundet = tabelrows::ReadFirst(
                m_statinfo, m_statinfo.TableSql("select * from %s where id = ?"), {laest.id},
                [&] { m_statinfo.ReadRow(nu, m_statinfo.Recordset()); }, false, &fejlet);
            borte = !fundet && !fejlet;
            return fundet;
        },
        [&](const I& ny) { return m_statinfo.Save(ny, false) != -1; }, modstrid, laest.id);
    switch (udfald)
    {
    case fletning::Udfald::Gemt:
        laest = rettet;
        Vis("id = ?", {laest.id});
        return true;
    case fletning::Udfald::Modstrid:
        ui::Warning(fletning::ModstridTekst(modstrid));
        laest = rettet;
        Vis("id = ?", {laest.id});
        return false;
    case fletning::Udfald::Fejlet:
        break;
    }
    rettet = laest;
    if (borte)
    {
        ui::Warning("Statistikken findes ikke længere i databasen (slettet fra en anden "
                    "arbejdsstation). Intet er gemt.");
        LoadRuns();
    }
    else
        ui::Warning(skrivning.Tekst("Statistikkens ændringer kunne ikke gemmes. Intet er gemt; "
                                    "de gemte værdier vises nu."));
    return false;
}

bool CStatistikListe::AskAndDeleteRun(int index, bool* laestIgen)
{
    if (laestIgen != nullptr)
        *laestIgen = false;
    if (index < 0 || index >= static_cast<int>(m_runs.size()))
        return false;
    const CStatinfoData& run = m_runs[index];
    if (ui::Message(platform::text::Format("Slet %s?", GetRunText(run).c_str()), ui::Buttons::YesNo,
                    ui::Icon::Warning, "Advarsel", ui::Default::No)
        != ui::Answer::Yes)
        return false;
    // A count that cannot be read counts as values that exist.
    long values = 1;
    CStatrecTabel statrec(m_database);
    if (!tabelrows::ReadFirst(
            statrec, statrec.TableSql("select count(*) as n from %s where statid = ?"), {run.id},
            [&] { values = statrec.Recordset().GetFieldValue("n").AsLong(); }, false))
        values = 1;
    if (values > 0
        && ui::Message("Der er foretaget registreringer på medarbejderne i statistikken. Skal "
                       "statistikken slettes alligevel?",
                       ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel", ui::Default::No)
               != ui::Answer::Yes)
        return false;
    const auto vist = m_viste.find(run.id);
    const std::vector<platform::db::VistRaekke> viste =
        vist != m_viste.end() ? std::vector{vist->second} : std::vector<platform::db::VistRaekke>{};
    platform::db::Syn syn = platform::db::Syn::Som;
    if (!m_statinfo.DeleteRun(run.id, values > 0, vist != m_viste.end() ? &viste : nullptr, &syn))
    {
        if (syn != platform::db::Syn::Som)
        {
            LoadRuns();
            if (laestIgen != nullptr)
                *laestIgen = true;
        }
        return false;
    }
    m_viste.erase(run.id);
    m_blikke.erase(run.id);
    m_runs.erase(m_runs.begin() + index);
    return true;
}
