#include "statistics/CStatistikListe.h"

#include "data/TabelRows.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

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
    m_runs = m_statinfo.ReadAll("select * from %s where se_nr = ? order by id desc", {m_seNr});
}

int CStatistikListe::NewRun()
{
    CStatinfoData run;
    run.se_nr = m_seNr;
    run.id = m_statinfo.Save(run, true);
    if (run.id == -1)
        return -1;
    m_runs.insert(m_runs.begin(), run);
    AddDefaultExtracts(run);
    return 0;
}

void CStatistikListe::AddDefaultExtracts(const CStatinfoData& run)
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
        gemt = statudtr.Save(def, true) != -1 && gemt;
    };
    // Every holiday supplement line of the year feeds field 25.
    CTillaegFradragTabel linjer(m_database);
    std::vector<std::string> tekster;
    // Lines that could not be read give no extract: said below as extracts not all made.
    gemt = linjer
               .Laes(linjer.TableSql("select * from %s where se_nr = ? and Year(startdato) <= ? "
                                     "and Year(slutdato) >= ? and kode = ?"),
                     {m_seNr, run.aar, run.aar, 1})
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
    // The run stands; the user adds what is missing under the extracts.
    if (!gemt)
        ui::Warning("Kørslens standardudtræk kunne ikke alle gemmes.");
}

bool CStatistikListe::StoreRun(int index, const CStatinfoData& run)
{
    if (index < 0 || index >= static_cast<int>(m_runs.size()))
        return false;
    m_runs[index] = run;
    return m_statinfo.Save(run, false) != -1;
}

bool CStatistikListe::AskAndDeleteRun(int index)
{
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
    if (!m_statinfo.DeleteRun(run.id, values > 0))
        return false;
    m_runs.erase(m_runs.begin() + index);
    return true;
}
