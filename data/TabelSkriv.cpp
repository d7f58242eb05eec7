#include "data/TabelSkriv.h"

#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

namespace tabelskriv
{

bool WriteById(CTabel& tabel, int id, bool insert,
               const std::function<void(platform::db::CDaoRecordset&)>& write, int* addedId)
{
    const platform::db::CAendring aendringsnavn("tabelskriv::WriteById", platform::db::kDel);
    bool written = false;
    CTabelCloser closer(tabel);
    // A row to edit is found by its id in one query, and a row is added through the same
    // query with an id the database never gives: opening the whole table would read its
    // first rows, in stored and then in index order, before the seek or the add.
    constexpr int kIngenId = -1;
    if (tabel.OpenSql(tabel.TableSql("select * from %s where id = ?"), {insert ? kIngenId : id},
                      false)
        != -1)
    {
        try
        {
            CTabelRecordset& rs = tabel.Recordset();
            if (insert)
                rs.AddNew();
            else if (tabel.HasRows())
                rs.Edit();
            else
                return false;
            write(rs);
            rs.Update();
            if (insert && addedId != nullptr)
                *addedId = static_cast<int>(rs.GetLastAddedId());
            return true;
        }
        catch (const platform::db::CDaoException&)
        {
            return false;
        }
    }
    tabel.Close();
    try
    {
        if (tabel.OpenTable() == -1)
        {
            if (insert)
                return false;
            tabel.GetDefinition()->OpenRecordset();
            insert = true;
        }
        CTabelRecordset& rs = tabel.Recordset();
        bool found = insert;
        if (insert)
            rs.AddNew();
        else
        {
            rs.SetCurrentIndex("autoid");
            found = rs.Seek("=", platform::db::CVariant(id));
            if (found)
                rs.Edit();
        }
        if (found)
        {
            write(rs);
            rs.Update();
            if (insert && addedId != nullptr)
                *addedId = static_cast<int>(rs.GetLastAddedId());
            written = true;
        }
    }
    catch (const platform::db::CDaoException&)
    {
        written = false;
    }
    return written;
}

void AddFields(CTabelDefinition& definition, std::span<const CTabelUpgrade::Field> fields)
{
    int ordinal = 0;
    for (const CTabelUpgrade::Field& field : fields)
        definition.AddField(ordinal++, field.name, field.type, field.size, field.attributes);
}

void AddIndex(CTabelDefinition& definition, const char* name,
              std::initializer_list<const char*> fields, bool primary)
{
    definition.BeginIndex(name, static_cast<int>(fields.size()), primary, primary, false, true,
                          false, false);
    for (const char* field : fields)
        definition.AddIndexField(field, false);
    definition.CreateIndex();
}

} // namespace tabelskriv
