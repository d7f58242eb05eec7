#pragma once

#include "data/TabelKolonner.h"

#include "data/CTabel.h"

#include <span>
#include <string>
#include <vector>

/// Base of the statistics tables: a table numbered by an auto-increment "id" with the
/// index "autoid", whose columns are declared once as data (name, type and the record
/// member they are read into and written from).
template <class R>
class CStatTabel : public CTabel
{
public:
    using Kolonner = std::span<const tabelkolonner::Kolonne<R>>;

    CStatTabel(CLoenDatabase* database, const char* name, Kolonner kolonner)
        : CTabel(database), m_name(name), m_kolonner(kolonner)
    {
    }

    int CreateTable() override;
    std::string GetTableName() const override { return m_name; }

    /// Every column of the recordset's current row into the record; NULL reads as empty,
    /// 0 or false.
    virtual void ReadRow(R& record, const platform::db::CDaoRecordset& rs) const
    {
        tabelkolonner::Read(record, rs, m_kolonner);
    }
    /// Sets every column but id on the row being added or edited; with foer only the
    /// columns that differ from it.
    void WriteRow(const R& record, platform::db::CDaoRecordset& rs,
                  const R* foer = nullptr) const
    {
        tabelkolonner::Write(record, rs, m_kolonner, foer);
    }

    /// With add a new row is stored (the database numbers it); otherwise the row with the
    /// record's id is updated, and nothing is stored when there is none. An update with
    /// foer, the row as read in the caller's write transaction, writes only the columns the
    /// record changed from it. The id written, or -1 when nothing was stored.
    [[nodiscard]] int Save(const R& record, bool add, const R* foer = nullptr);

    /// Every row of the statement, in its order; rows read before an engine failure stay,
    /// and the user is told. complete, when given, is false unless every row was read.
    std::vector<R> ReadAll(const std::string& sqlFormat, const platform::db::Params& params,
                           bool* complete = nullptr);

    /// The columns in table order.
    Kolonner GetKolonner() const { return m_kolonner; }

private:
    const char* m_name;
    Kolonner m_kolonner;
};
