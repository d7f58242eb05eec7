#include "data/CMedarbejderTabeller.h"

#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "data/MedarbejderServices.h"
#include "data/TabelRows.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <cstdlib>
#include <utility>

using platform::db::CDaoException;
using platform::db::Params;

namespace
{
constexpr const char* kUpdateCpr = "update %s set cpr_nr = ? where cpr_nr = ? and se_nr = ?";
constexpr const char* kDeleteCpr = "delete from %s where cpr_nr = ? and se_nr = ?";
constexpr const char* kDeleteSe = "delete from %s where se_nr = ?";
// The import register keeps line ids only: a changed CPR or SE number leaves it alone, a
// deletion takes the ids of the deleted lines out.
constexpr const char* kDeleteImportLinjerCpr =
    "delete from %s where tf_id in (select id from Tillaeg_fradrag where cpr_nr = ? and "
    "se_nr = ?)";
constexpr const char* kDeleteImportLinjerSe =
    "delete from %s where tf_id in (select id from Tillaeg_fradrag where se_nr = ?)";

struct TableStatement
{
    const char* table;
    const char* sql;
};

// A changed CPR number, table by table; the values are the new number, the old one and
// the SE number.
constexpr TableStatement kCprUpdates[] = {
    {"Medarbejdere", kUpdateCpr},
    {"MedarbejdereExtra", kUpdateCpr},
    {"Tillaeg_fradrag", kUpdateCpr},
    {"Ferieregnskab", kUpdateCpr},
    {"Tael", kUpdateCpr},
    {"Taeladm", kUpdateCpr},
    {"Skattekort", kUpdateCpr},
    {"Statistik", kUpdateCpr},
    {"GemtFerieregnskab", "update %s set cprnr = ? where cprnr = ? and senr = ?"},
    {"EFeriekort", kUpdateCpr},
    {"LetloenCPRdata", "update %s set cpr = ? where cpr = ? and senr = ?"},
    {"Ferienedskriv", kUpdateCpr},
};

} // namespace

CNavngivetTabel::CNavngivetTabel(CLoenDatabase* database, std::string name)
    : CTabel(database), m_name(std::move(name))
{
}

CTabelSaet::CTabelSaet(CLoenDatabase* database, const std::vector<std::string>& names)
    : m_database(database)
{
    for (const std::string& name : names)
    {
        if (name == CMedarbejdereTabel::kTableName)
            m_tabeller.push_back(std::make_unique<CMedarbejdereTabel>(database));
        else if (name == CMedarbejdereExtraTabel::kTableName)
            m_tabeller.push_back(std::make_unique<CMedarbejdereExtraTabel>(database));
        else if (name == "Virksomhedsdata")
            m_tabeller.push_back(std::make_unique<CVirksomhedsdataTabel>(database));
        else if (name == CTillaegFradragTabel::kTableName)
            m_tabeller.push_back(std::make_unique<CTillaegFradragTabel>(database));
        else if (name == CSkattekortTabel::kTableName)
            m_tabeller.push_back(std::make_unique<CSkattekortTabel>(database));
        else if (name == CTfStockTabel::kTableName)
            m_tabeller.push_back(std::make_unique<CTfStockTabel>(database));
        else
            m_tabeller.push_back(std::make_unique<CNavngivetTabel>(database, name));
    }
}

CTabelSaet::~CTabelSaet() = default;

CTabel& CTabelSaet::Get(const std::string& name)
{
    for (const auto& tabel : m_tabeller)
        if (tabel->GetTableName() == name)
            return *tabel;
    throw CDaoException(platform::db::jet::kNoSuchTable, name);
}

bool CTabelSaet::Run(const std::string& name, const char* format, const Params& params)
{
    CTabel& tabel = Get(name);
    if (!tabel.TableExists())
        return true;
    return tabel.ExecuteSql(tabel.TableSql(format), params) != -1;
}

bool CTabelSaet::InTransaction(const std::string& lockedTable,
                               const std::function<bool()>& body)
{
    return tabelrows::InTransaction(m_database, lockedTable, body);
}

std::vector<long> CTabelSaet::StatistikRuns(const std::string& seNr)
{
    std::vector<long> ids;
    CTabel& statinfo = Get("Statinfo");
    if (!statinfo.TableExists()
        || statinfo.OpenSql(statinfo.TableSql("select id from %s where se_nr = ?"), {seNr}, true)
               == -1)
        return ids;
    try
    {
        for (CTabelRecordset& rs = statinfo.Recordset(); !rs.IsEOF(); rs.MoveNext())
            ids.push_back(rs.GetFieldValue("id").AsLong());
    }
    catch (const CDaoException&)
    {
    }
    statinfo.Close();
    return ids;
}

CMedarbejderTabeller::CMedarbejderTabeller(CLoenDatabase* database)
    : m_tabeller(database, {"Medarbejdere", "Tillaeg_fradrag", "Ferieregnskab", "Taeladm", "Tael",
                            "MedarbejdereExtra", "Skattekort", "Statistik", "GemtFerieregnskab",
                            "EFeriekort", "Statinfo", "statcpr", "Statudtr", "LetloenCPRdata",
                            "Ferienedskriv"})
{
}

CMedarbejderTabeller::~CMedarbejderTabeller() = default;

bool CMedarbejderTabeller::ChangeCprNr(const std::string& seNr, const std::string& oldCprNr,
                                       const std::string& newCprNr)
{
    // Whole or not at all: an employee is never left split across two numbers.
    return m_tabeller.InTransaction(CMedarbejdereTabel::kTableName, [&] {
        if (oldCprNr != newCprNr)
        {
            const Params params = {newCprNr, oldCprNr, seNr};
            for (const auto& [table, sql] : kCprUpdates)
                if (!m_tabeller.Run(table, sql, params))
                    return false;
            for (long id : m_tabeller.StatistikRuns(seNr))
                if (!m_tabeller.Run("statcpr",
                                    "update %s set cpr_nr = ? where cpr_nr = ? and statid = ?",
                                    {newCprNr, oldCprNr, id})
                    || !m_tabeller.Run("Statudtr",
                                       "update %s set cprnr = ? where cprnr = ? and statid = ?",
                                       {newCprNr, oldCprNr, id}))
                    return false;
        }
        return CorrectCurrentRow(seNr, newCprNr);
    });
}

bool CMedarbejderTabeller::CorrectCurrentRow(const std::string& seNr, const std::string& cprNr)
{
    auto& medarbejdere = static_cast<CMedarbejdereTabel&>(m_tabeller.Get("Medarbejdere"));
    CMedarbejderData record;
    // Without a current row under the number there is nothing to correct.
    if (!medarbejdere.TableExists() || !medarbejdere.ReadCurrent(seNr, cprNr, record))
        return true;

    record.udland = false;
    record.koen = CVaerktoej::GetKoenFraCpr(record.cpr_nr);
    record.foedsel = CVaerktoej::GetFoedselFraCpr(record.cpr_nr);

    if (record.startdato.GetOleDate() != 0.0)
    {
        if (auto beregning = data::services::MakeLoenBeregning(*m_tabeller.GetDatabase()))
        {
            beregning->SetAgeFlags(record);
            beregning->Compute(record, nullptr);
        }
    }
    if (medarbejdere.Save(record, false))
        return true;
    platform::ui::Warning(medarbejdere.GetSaveError());
    return false;
}

CSletMedarbejderTabeller::CSletMedarbejderTabeller(CLoenDatabase* database)
    : m_tabeller(database, {"Medarbejdere", "Tillaeg_fradrag", "Ferieregnskab", "Taeladm", "Tael",
                            "MedarbejdereExtra", "Skattekort", "Statistik", "GemtFerieregnskab",
                            "EFeriekort", "Ferienedskriv", "GemImportLinje"})
{
}

CSletMedarbejderTabeller::~CSletMedarbejderTabeller() = default;

bool CSletMedarbejderTabeller::DeleteMedarbejder(const std::string& cprNr,
                                                 const std::string& seNr)
{
    return m_tabeller.InTransaction(CMedarbejdereTabel::kTableName, [&] {
        const Params params = {cprNr, seNr};
        // The import register forgets the lines before they go.
        if (!m_tabeller.Run("GemImportLinje", kDeleteImportLinjerCpr, params))
            return false;
        for (const char* table : {"Medarbejdere", "MedarbejdereExtra", "Tillaeg_fradrag",
                                  "Ferieregnskab", "Tael", "Taeladm", "Skattekort", "Statistik"})
            if (!m_tabeller.Run(table, kDeleteCpr, params))
                return false;
        return m_tabeller.Run("GemtFerieregnskab", "delete from %s where cprnr = ? and senr = ?",
                              params)
               && m_tabeller.Run("EFeriekort", kDeleteCpr, params)
               && m_tabeller.Run("Ferienedskriv", kDeleteCpr, params);
    });
}

CSletVirksomhedTabeller::CSletVirksomhedTabeller(CLoenDatabase* database, CSettings* settings)
    : m_settings(settings),
      m_tabeller(database, {"Medarbejdere", "Tillaeg_fradrag", "Virksomhedsdata", "Ferieregnskab",
                            "Skattekort", "Statistik", "Tael", "Taeladm", "Taellevaerk",
                            "TF_Stock", "MedarbejdereExtra", "GemtFerieregnskab", "EFeriekort",
                            "Statinfo", "Ferienedskriv", "statcpr", "Statrec", "Statudtr",
                            "GemImportLinje"})
{
}

CSletVirksomhedTabeller::~CSletVirksomhedTabeller() = default;

bool CSletVirksomhedTabeller::DeleteVirksomhed(const std::string& seNr)
{
    const bool deleted = m_tabeller.InTransaction("Virksomhedsdata", [&] {
        const Params params = {seNr};
        if (!m_tabeller.Run("GemImportLinje", kDeleteImportLinjerSe, params))
            return false;
        for (const char* table :
             {"Virksomhedsdata", "Medarbejdere", "Tillaeg_fradrag", "Ferieregnskab", "Skattekort",
              "Statistik", "Tael", "Taeladm", "Taellevaerk", "TF_Stock", "MedarbejdereExtra",
              "Ferienedskriv"})
            if (!m_tabeller.Run(table, kDeleteSe, params))
                return false;
        if (!m_tabeller.Run("GemtFerieregnskab", "delete from %s where senr = ?", params)
            || !m_tabeller.Run("EFeriekort", kDeleteSe, params))
            return false;
        // The company's statistics runs, each with its rows.
        for (long id : m_tabeller.StatistikRuns(seNr))
        {
            if (!m_tabeller.Run("Statinfo", "delete from %s where id = ?", {id}))
                return false;
            for (const char* table : {"statcpr", "Statrec", "Statudtr"})
                if (!m_tabeller.Run(table, "delete from %s where statid = ?", {id}))
                    return false;
        }
        return true;
    });
    // The settings entry goes only with the rows, so that a failed deletion can be redone.
    if (deleted && m_settings != nullptr)
        m_settings->RemoveFirma(seNr);
    return deleted;
}
