/*
 * Keeps a company's statistics runs in memory in step with the database while the user adds, edits
 * and deletes them. Each run is held with the look it was read under, and writes go out under that
 * look, so that a change made by another workstation since then can be recognised. The methods
 * that take an index read it against the list in memory, so LoadRuns or NewRun must have filled
 * that first. LoadRun renews one run and its look together, and StoreRun measures the user's edits
 * from exactly that copy.
 */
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
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <optional>

namespace ui = platform::ui;

CStatistikListe::CStatistikListe(CLoenDatabase* database, std::string seNr)
    : m_database(database), m_seNr(std::move(seNr)), m_statinfo(database)
{
}

std::string CStatistikListe::GetRunText(const CStatinfoData& run)
{
    if (run.type == 0)
        return platform::text::Format("Struktur-statistik %d", run.aar);
    // The quarter is stored from 0: kvt 2 reads "3. kvartal".
    return platform::text::Format("Konjunktur-statistik %d %d. kvartal", run.aar, run.kvt + 1);
}

void CStatistikListe::LoadRuns()
{
    blik::Vist<std::vector<CStatinfoData>> vist = blik::Vis(m_database->GetDatabase(), [&] {
        return m_statinfo.ReadAll("select * from %s where se_nr = ? order by id desc", {m_seNr});
    });
    m_runs = std::move(vist.data);
    m_blik = vist.blik;
    // Looks of runs that have left the list go too; every run read here shares the look of the
    // whole list.
    m_blikke.clear();
    for (const CStatinfoData& run : m_runs)
        m_blikke[run.id] = vist.blik;
}

int CStatistikListe::NewRun()
{
    // Under the look of the list it is added to.
    const platform::db::CAendring aendringsnavn("CStatistikListe::NewRun", m_blik);
    // Only the company is filled in; type, year and quarter stay as a new CStatinfoData has them.
    CStatinfoData run;
    run.se_nr = m_seNr;
    // Taken before the run is made: every later write of it by another workstation counts.
    platform::db::Stand blik = blik::Laes(m_database->GetDatabase());
    // The run and its default extracts are one change: whole or nothing.
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    const bool gemt = tabelrows::StilleTransaktion(m_database, [&] {
        // The id must be known before the extracts are written, as each of them carries it as
        // statid.
        run.id = m_statinfo.Save(run, true);
        return run.id != -1 && AddDefaultExtracts(run);
    });
    if (!gemt)
    {
        ui::Warning(skrivning.Tekst("Den nye statistik kunne ikke gemmes. Intet er gemt."));
        return -1;
    }
    // The list changes only after the transaction succeeded, so a failure leaves it as it was. The
    // front is the right place, as LoadRuns sorts by falling id; every index held from before
    // moves up by one.
    m_runs.insert(m_runs.begin(), run);
    m_blikke[run.id] = std::move(blik);
    return 0;
}

bool CStatistikListe::AddDefaultExtracts(const CStatinfoData& run)
{
    CStatudtrTabel statudtr(m_database);
    bool gemt = true;
    // After the first failure gemt stays false and the remaining calls write nothing, so one test
    // at the end covers them all.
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
    // A line counts when its dates touch the run's year at all: one from 2022 to 2024 is taken for
    // 2023. The texts are gathered first and saved when the reading is over. The search is for the
    // exact spelling "Ferietillæg" anywhere in the text.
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
    // If the lines could not be read, gemt is already false here: nothing below is saved and
    // NewRun gives up the run as well.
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
    const int id = m_runs[index].id;
    blik::Vist<std::optional<CStatinfoData>> vist =
        blik::Vis(m_database->GetDatabase(), [&]() -> std::optional<CStatinfoData> {
            CStatinfoData nu;
            if (!m_statinfo.FindById(id, nu))
                return std::nullopt;
            return nu;
        });
    if (!vist.data)
        return false;
    // List, caller and look are renewed together. StoreRun compares with this row, so a row and a
    // look from different readings would make it misjudge who changed what.
    m_runs[index] = run = *vist.data;
    m_blikke[id] = std::move(vist.blik);
    return true;
}

bool CStatistikListe::StoreRun(int index, CStatinfoData& rettet)
{
    if (index < 0 || index >= static_cast<int>(m_runs.size()))
        return false;
    // Under the look the run shown was read under: a field another workstation stored since
    // is kept, or refused at the commit when this store changes it too.
    const platform::db::CAendring aendringsnavn("CStatistikListe::StoreRun",
                                                m_blikke[m_runs[index].id]);
    using I = CStatinfoData;
    // Grouping the three means that a new year here and a new quarter elsewhere collide, instead
    // of merging into a period nobody chose.
    static const std::vector<fletning::Gruppe<I>> kGrupper = fletning::Grupper<I>(
        m_statinfo.GetKolonner(), {{"Statistikkens type, år og kvartal", {&I::type, &I::aar, &I::kvt}}});
    I& laest = m_runs[index];
    // Identity comes from the list, not from the caller, so an edit cannot move the run to another
    // id or company.
    rettet.id = laest.id;
    rettet.se_nr = laest.se_nr;
    // Nothing changed: success without touching the database.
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
            // Gone means that the read worked and found no row; a failed read must not be reported
            // as a deletion.
            borte = !fundet && !fejlet;
            return fundet;
        },
        [&](const I& ny) { return m_statinfo.Save(ny, false) != -1; },
        modstrid, laest.id);
    switch (udfald)
    {
    case fletning::Udfald::Gemt:
        laest = rettet;
        return true;
    case fletning::Udfald::Modstrid:
        ui::Warning(fletning::ModstridTekst(modstrid));
        laest = rettet;
        return false;
    case fletning::Udfald::Fejlet:
        break;
    }
    // Copied before LoadRuns below, which replaces m_runs and leaves the reference laest dangling.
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
    // A count gives a row even for a run without values, so false here means a failed read.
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
    bool laesIgen = false;
    if (!m_statinfo.DeleteRun(run.id, values > 0, m_blikke[run.id], &laesIgen))
    {
        if (laesIgen)
        {
            // The reference run is dead after this, as the list is replaced.
            LoadRuns();
            if (laestIgen != nullptr)
                *laestIgen = true;
        }
        return false;
    }
    // The look goes first: run refers into m_runs and no longer means this run once the next line
    // has erased it.
    m_blikke.erase(run.id);
    m_runs.erase(m_runs.begin() + index);
    return true;
}
