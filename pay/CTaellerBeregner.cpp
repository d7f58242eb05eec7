#include "pay/CTaellerBeregner.h"

#include "employees/CTaelTabel.h"
#include "employees/CTaeladmTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/TaellerOpdatering.h"
#include "data/CLoenDatabase.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"


/// The database's counter tables as the counter update asks for them.
struct CTaellerBeregner::Tabeller
{
    using Definition = CTaellevaerkData;
    using Vaerdi = CTaelData;

    CTaellerBeregner& b;

    /// The counters of every company and those of the company, in stored order.
    bool ReadDefinitions(const std::string& seNr, std::vector<Definition>& list)
    {
        CTaellevaerkTabel& tabel = *b.m_taellevaerk;
        return tabel
                   .Laes(tabel.TableSql("select * from %s where se_nr = ? or se_nr = ?"),
                         {std::string(), seNr}, false)
                   .ForHver([&](CTabelRecordset& rs) {
                       Definition definition;
                       CTaellevaerkTabel::ReadRow(definition, rs);
                       list.push_back(definition);
                   })
               == Laeseudfald::Ok;
    }
    bool IsAttachedAt(int id, const std::string& seNr, const std::string& cprNr,
                      const platform::CDateTime& slut)
    {
        return b.m_taeladm->IsAttachedAt(id, seNr, cprNr, slut);
    }
    int FindValueForPeriod(int id, const std::string& seNr, const std::string& cprNr,
                           const platform::CDateTime& slut, Vaerdi& value)
    {
        return b.m_tael->FindValueForPeriod(id, seNr, cprNr, slut, value);
    }
    // A value row is read in the caller's transaction and its figures computed again over
    // it as stored now (another workstation's adjustment kept): the commit does not refuse it
    // under the look of the screen the change is stored from.
    bool WriteRow(const Vaerdi& value, bool add)
    {
        if (!add)
            platform::db::Kendt(b.m_tael->GetLoenDatabase()->GetDatabase(), CTaelTabel::kTableName,
                                value.id);
        return b.m_tael->WriteRow(value, add);
    }
    bool DeleteRow(int id)
    {
        const platform::db::CAendring aendringsnavn("CTaellerBeregner::DeleteRow", platform::db::kDel);
        // Deleted for what the update computed from the row as stored now.
        platform::db::Kendt(b.m_tael->GetLoenDatabase()->GetDatabase(), CTaelTabel::kTableName, id);
        return b.m_tael->ExecuteSql(b.m_tael->TableSql("delete from %s where id = ?"), {id})
               != -1;
    }
};

CTaellerBeregner::CTaellerBeregner(CTillaegFradragTabel* tfTabel, CLoenDatabase* database)
    : m_tfTabel(tfTabel),
      m_taellevaerk(std::make_unique<CTaellevaerkTabel>(database)),
      m_taeladm(std::make_unique<CTaeladmTabel>(database)),
      m_tael(std::make_unique<CTaelTabel>(database))
{
}

CTaellerBeregner::~CTaellerBeregner() = default;

bool CTaellerBeregner::Recompute(const CMedarbejderData& m)
{
    if (m.slutdato.GetOleDate() == 0.0)
        return true;
    std::vector<CTillaegFradragData> linjer;
    const bool laest =
        m_tfTabel != nullptr && m_tfTabel->ReadPeriod(m.cpr_nr, m.se_nr, m.slutdato, linjer);
    Tabeller tabeller{*this};
    return taeller::Opdater(tabeller, m, laest ? &linjer : nullptr);
}
