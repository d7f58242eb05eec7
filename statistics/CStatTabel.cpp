/*
 * Creates, writes and reads the statistics tables from the column list each table hands to its
 * constructor. A column added to that list therefore reaches the table definition, Save and
 * ReadAll alike. Save opens and closes the table on every call and turns an engine exception into
 * -1.
 */
#include "statistics/CStatTabel.h"

#include "statistics/CStatTabeller.h"

#include "data/Laesefejl.h"
#include "data/TabelSkriv.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

template <class R>
int CStatTabel<R>::CreateTable()
{
    return CreateTableWith([this](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, m_kolonner);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
    });
}

template <class R>
int CStatTabel<R>::Save(const R& record, bool add, const R* foer)
{
    const platform::db::CAendring aendringsnavn("CStatTabel::Save", platform::db::kDel);
    // An update never falls back to adding a row: a row deleted meanwhile stays deleted.
    if (OpenTable() == -1)
    {
        Close();
        return -1;
    }
    int id = -1;
    try
    {
        CTabelRecordset& rs = Recordset();
        if (add)
            rs.AddNew();
        else
        {
            // Seek searches the current index, so this must come first.
            rs.SetCurrentIndex("autoid");
            if (!rs.Seek("=", platform::db::CVariant(record.id)))
            {
                Close();
                return -1;
            }
            rs.Edit();
        }
        // A new row needs every column, so foer is ignored when adding.
        WriteRow(record, rs, add ? nullptr : foer);
        rs.Update();
        id = add ? static_cast<int>(rs.GetLastAddedId()) : record.id;
    }
    catch (const platform::db::CDaoException&)
    {
        id = -1;
    }
    Close();
    return id;
}

template <class R>
std::vector<R> CStatTabel<R>::ReadAll(const std::string& sqlFormat,
                                      const platform::db::Params& params, bool* complete)
{
    std::vector<R> rows;
    const Laeseudfald udfald = Laes(TableSql(sqlFormat), params).ForHver([&](CTabelRecordset& rs) {
        R record;
        ReadRow(record, rs);
        rows.push_back(std::move(record));
    });
    // An open that failed has told the user itself.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(platform::text::Format(laesefejl::kTabel, GetTableName().c_str()));
    // A failed open also gives false, so an empty list with true means that no rows matched.
    if (complete != nullptr)
        *complete = udfald == Laeseudfald::Ok;
    return rows;
}

// The template bodies are in this source file, so each record type must be instantiated here; a
// new one left out fails at link time.
template class CStatTabel<CStatinfoData>;
template class CStatTabel<CStatcprData>;
template class CStatTabel<CStatrecData>;
template class CStatTabel<CStatudtrData>;
template class CStatTabel<CStatistikData>;
