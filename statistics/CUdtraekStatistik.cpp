#include "statistics/CUdtraekStatistik.h"

#include "data/Blik.h"
#include "data/SkriveFejl.h"

#include "data/TabelRows.h"
#include "data/Laesefejl.h"

#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoException.h"

#include <algorithm>

namespace
{

using K = CUdtraekKilde;

std::vector<K> FixedSources()
{
    return {{CStatudtrData::kNormalTimer, "Timer, normal timeløn", false, false, -1},
            {CStatudtrData::kAtpTimer, "ATP timer", false, false, -1},
            {CStatudtrData::kFastLoen, "Fast løn", false, true, -1},
            {CStatudtrData::kTimeloen, "Timeløn", false, true, -1},
            {CStatudtrData::kAkkordloen, "Akkordløn", false, true, -1}};
}

/// Appends the sources of the lines: one group per run of equal texts, typed by its first
/// line; a quantity source first when any line of the group has a quantity.
void AddLineSources(CTillaegFradragTabel& tabel, const std::string& sql,
                    const platform::db::Params& params, std::vector<K>& list)
{
    struct Gruppe
    {
        std::string tekst;
        int type = 0;
        bool antal = false;
    };
    std::vector<Gruppe> grupper;
    CLaesning laes = tabel.Laes(tabel.TableSql(sql), params);
    // The sources read are offered, said to be short.
    if (laes.ForHver([&](CTabelRecordset& rs) {
            const std::string tekst = rs.GetFieldValue("text").AsText();
            if (grupper.empty() || grupper.back().tekst != tekst)
            {
                const long kode = rs.GetFieldValue("kode").AsLong();
                grupper.push_back({tekst, kode == 1 || kode == 3 ? CStatudtrData::kTillaeg
                                                                 : CStatudtrData::kFradrag});
            }
            if (!rs.GetFieldValue("bKunTotal").AsBool()
                && rs.GetFieldValue("antal").AsDouble() != 0.0)
                grupper.back().antal = true;
        })
        == Laeseudfald::Laesefejl)
        platform::ui::Warning(laesefejl::kTillaegFradrag);
    for (const Gruppe& g : grupper)
    {
        if (g.antal)
            list.push_back({g.type, g.tekst, false, false, -1});
        list.push_back({g.type, g.tekst, false, true, -1});
    }
}

bool Matches(const K& k, const CStatudtrData& row)
{
    if (k.type != row.type)
        return false;
    if (row.type <= CStatudtrData::kAkkordloen)
        return true;
    if (row.type == CStatudtrData::kTaeller)
        return k.tekst == row.tekst && k.taeldefid == row.taeldefid;
    return k.tekst == row.tekst && k.beloeb == row.udtrbeloeb;
}

} // namespace

std::string CUdtraekKilde::Linje() const
{
    switch (type)
    {
    case CStatudtrData::kTillaeg: return (beloeb ? "Tillæg, beløb: " : "Tillæg, antal: ") + tekst;
    case CStatudtrData::kFradrag: return (beloeb ? "Fradrag, beløb: " : "Fradrag, antal: ") + tekst;
    case CStatudtrData::kTaeller: return "Tælleværk: " + tekst;
    default: return tekst;
    }
}

CUdtraekStatistik::CUdtraekStatistik(CLoenDatabase* database, const CStatinfoData& run,
                                     std::string cprNr, int felt)
    : m_database(database), m_run(run), m_cprNr(std::move(cprNr)), m_felt(felt),
      m_statudtr(database)
{
}

std::vector<CStatudtrData> CUdtraekStatistik::ReadRows(const std::string& cprNr)
{
    return m_statudtr.ReadAll("select * from %s where statid = ? and felt = ? and cprnr = ?",
                              {m_run.id, m_felt, cprNr});
}

void CUdtraekStatistik::Load()
{
    m_egen = FixedSources();
    m_firma = FixedSources();
    CTillaegFradragTabel linjer(m_database);
    const int y = m_run.aar;
    AddLineSources(linjer,
                   "select * from %s where cpr_nr = ? and se_nr = ? and Year(startdato) <= ? "
                   "and Year(slutdato) >= ? order by kode, text",
                   {m_cprNr, m_run.se_nr, y, y}, m_egen);
    AddLineSources(linjer,
                   "select * from %s where se_nr = ? and Year(startdato) <= ? and "
                   "Year(slutdato) >= ? order by kode, text",
                   {m_run.se_nr, y, y}, m_firma);
    CTaellevaerkTabel taellere(m_database);
    CLaesning laes = taellere.Laes(taellere.TableSql("select * from %s where se_nr = ?"),
                                   {m_run.se_nr});
    if (laes.ForHver([&](CTabelRecordset& rs) {
            const K k{CStatudtrData::kTaeller, rs.GetFieldValue("navn").AsText(), false, false,
                      static_cast<int>(rs.GetFieldValue("id").AsLong())};
            m_egen.push_back(k);
            m_firma.push_back(k);
        })
        == Laeseudfald::Laesefejl)
        platform::ui::Warning("Tællerne kunne ikke alle læses fra databasen.");

    // The look goes before the read: a choice stored between the two counts as after it.
    // A look that cannot be read is before every change: anything stored elsewhere refuses
    // the store.
    m_blik = blik::Laes(m_database->GetDatabase());
    m_laestEgen = ReadRows(m_cprNr);
    m_laestFirma = ReadRows("");
    m_brugTilAlle = m_laestEgen.empty();
    m_laestBrugTilAlle = m_brugTilAlle;
    for (const CStatudtrData& row : m_brugTilAlle ? m_laestFirma : m_laestEgen)
        for (K& k : m_firma)
            if (Matches(k, row))
            {
                k.valgt = true;
                for (K& e : m_egen)
                    if (e.tekst == k.tekst && e.beloeb == k.beloeb && e.type == k.type)
                        e.valgt = true;
            }
}

bool CUdtraekStatistik::Store()
{
    // Under the look of the choices shown: one another workstation stored after it, and
    // which this store would remove, refuses it.
    const platform::db::CAendring aendringsnavn("CUdtraekStatistik::Store", m_blik);
    // One change: the old choices go and the new ones come together, or nothing changes;
    // a failed write is told once, with its cause (a failed begin or commit by the
    // transaction).
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    bool kroppenFejlede = false;
    const bool gemt = tabelrows::InTransaction(m_database, m_statudtr.GetTableName(), [&] {
        const CStilleSkrivefejl stille;
        kroppenFejlede = !StoreRows();
        return !kroppenFejlede;
    });
    if (!gemt && kroppenFejlede)
        platform::ui::Warning(skrivning.Tekst("Udtrækket kunne ikke gemmes. Intet er ændret."));
    return gemt;
}

bool CUdtraekStatistik::StoreRows()
{
    const platform::db::CAendring aendringsnavn("CUdtraekStatistik::StoreRows", platform::db::kDel);
    // Only what the user ticked or unticked since the choices were read is added or
    // removed, measured from what the scope held then: a choice another workstation stored
    // meanwhile stays. Taking the run-wide scope for an employee with own choices drops
    // those.
    const std::string scope = m_brugTilAlle ? std::string() : m_cprNr;
    if (m_brugTilAlle && !m_laestBrugTilAlle
        && m_statudtr.ExecuteSql(
               m_statudtr.TableSql("delete from %s where statid = ? and felt = ? and cprnr = ?"),
               {m_run.id, m_felt, m_cprNr})
               != 1)
        return false;
    const std::vector<CStatudtrData>& laest = m_brugTilAlle ? m_laestFirma : m_laestEgen;
    const auto valgt = [](const std::vector<CStatudtrData>& rows, const K& k) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const CStatudtrData& row) { return Matches(k, row); });
    };
    const std::vector<CStatudtrData> nu = ReadRows(scope);
    for (const K& k : Shown())
    {
        if (k.valgt == valgt(laest, k))
            continue;
        if (!k.valgt)
        {
            for (const CStatudtrData& row : nu)
                if (Matches(k, row)
                    && m_statudtr.ExecuteSql(m_statudtr.TableSql("delete from %s where id = ?"),
                                             {row.id})
                           != 1)
                    return false;
            continue;
        }
        if (valgt(nu, k))
            continue;
        CStatudtrData def;
        def.statid = m_run.id;
        def.cprnr = scope;
        def.felt = m_felt;
        def.type = k.type;
        def.tekst = k.tekst;
        def.taeldefid = k.taeldefid;
        def.udtrbeloeb = k.beloeb;
        if (m_statudtr.Save(def, true) == -1)
            return false;
    }
    return true;
}
