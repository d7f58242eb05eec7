/*
 * Maps counter definitions to the rows of their table through one column list, which creation,
 * reading, writing and comparison all share. Reads run a parameterised select and fill a
 * CTaellevaerkData through ReadRow. WriteRow and InsertRow both store through
 * tabelskriv::WriteById, the first for the definition's own id, the second handing back a new one.
 * GemRettet lets the shared merge use this table's ReadRow and WriteRow, so a dialog's edit takes
 * the same column path.
 */
#include "employees/CTaellevaerkTabel.h"
#include "employees/RaekkeGemning.h"

#include "data/TabelSkriv.h"

#include "data/TabelKolonner.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "platform/MessageHook.h"

#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

using D = CTaellevaerkData;

// Each entry ties a column's name, type, size and flags to the member that holds it. A member
// without an entry is neither created, read, written nor compared, so a new field needs its line
// here too.
const tabelkolonner::Kolonne<D> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &D::id},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"navn", db::dbText, 200, db::dbVariableField}, &D::navn},
    {{"type", db::dbInteger, 2, db::dbFixedField}, &D::type},
    {{"tfkode", db::dbInteger, 2, db::dbFixedField}, &D::tfkode},
    {{"beting", db::dbInteger, 2, db::dbFixedField}, &D::beting},
    {{"txt", db::dbText, 255, db::dbVariableField}, &D::txt},
    {{"felt", db::dbInteger, 2, db::dbFixedField}, &D::felt},
    {{"plus", db::dbBoolean, 1, db::dbFixedField}, &D::plus},
    {{"udper", db::dbBoolean, 1, db::dbFixedField}, &D::udper},
    {{"udpertxt", db::dbText, 200, db::dbVariableField}, &D::udpertxt},
    {{"udialt", db::dbBoolean, 1, db::dbFixedField}, &D::udialt},
    {{"udialttxt", db::dbText, 200, db::dbVariableField}, &D::udialttxt},
};
constexpr std::span<const tabelkolonner::Kolonne<D>> kSpan(kKolonner);
} // namespace

bool CTaellevaerkData::Equals(const CTaellevaerkData& other) const
{
    return tabelkolonner::Equal(*this, other, kSpan);
}

CTaellevaerkTabel::CTaellevaerkTabel(CLoenDatabase* database) : CTabel(database) {}

CTaellevaerkTabel::~CTaellevaerkTabel() = default;

int CTaellevaerkTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
    });
}

// One query fetches common and own counters, so the order by name mixes the two kinds. Rows are
// appended: a caller reusing its vector must clear it first.
bool CTaellevaerkTabel::ReadForCompany(const std::string& seNr,
                                       std::vector<CTaellevaerkData>& definitions)
{
    return tabelrows::ReadAll(*this,
                              TableSql("select * from %s where se_nr = \"\" or se_nr = ? "
                                       "order by navn"),
                              {seNr}, [&](CTabelRecordset& rs) {
                                  // A fresh object for each row, so no value can linger from the
                                  // row before.
                                  CTaellevaerkData d;
                                  ReadRow(d, rs);
                                  definitions.push_back(std::move(d));
                              });
}

// The definition is filled only in the callback for a found row; otherwise it keeps what the
// caller passed in.
bool CTaellevaerkTabel::ReadById(int id, CTaellevaerkData& definition)
{
    return tabelrows::ReadFirst(*this, TableSql("select * from %s where id = ?"), {id},
                                [&] { ReadRow(definition, Recordset()); });
}

bool CTaellevaerkTabel::DeleteById(int id)
{
    // Named, not a temporary, so that it lives until the delete below has run.
    const platform::db::CAendring aendringsnavn("CTaellevaerkTabel::DeleteById", platform::db::kDel);
    return ExecuteSql(TableSql("delete from %s where id = ?"), {id}) == 1;
}

bool CTaellevaerkTabel::MoveFirst()
{
    CTabelRecordset* rs = GetDefinition()->GetRecordset();
    if (!rs || !rs->IsOpen())
        return false;
    // A failed move is turned into false without a message, so false does not tell a closed
    // recordset from one that could not be moved.
    try
    {
        rs->MoveFirst();
        return true;
    }
    catch (const CDaoException&)
    {
        return false;
    }
}

void CTaellevaerkTabel::ReadRow(CTaellevaerkData& definition, const CDaoRecordset& rs)
{
    tabelkolonner::Read(definition, rs, kSpan);
}

void CTaellevaerkTabel::WriteFields(const CTaellevaerkData& definition, CDaoRecordset& rs)
{
    tabelkolonner::Write(definition, rs, kSpan);
}

bool CTaellevaerkTabel::WriteRow(const CTaellevaerkData& definition, bool insert)
{
    return tabelskriv::WriteById(*this, definition.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(definition, rs); });
}

Raekkeudfald CTaellevaerkTabel::GemRettet(const CTaellevaerkData& laest,
                                           CTaellevaerkData& rettet, platform::db::Stand& blik)
{
    // Under the dialog's look: the row is merged field by field, as FletRaekke says.
    const platform::db::CAendring aendringsnavn("CTaellevaerkTabel::GemRettet", blik);
    // The merged row is written with insert false: it can rewrite an existing row but not add one.
    return GemRettetRaekke<D>(*this, kSpan, laest, rettet, &CTaellevaerkTabel::ReadRow,
                              [this](const D& ny) { return WriteRow(ny, false); },
                              "Tælleværket kunne ikke gemmes.", blik);
}

int CTaellevaerkTabel::InsertRow(const CTaellevaerkData& definition)
{
    int id = 0;
    // The id passed is 0 and insert is true, so definition.id does not choose the row; the new id
    // comes back through the last argument. Failure is 0 here, not -1.
    if (!tabelskriv::WriteById(*this, 0, true,
                               [&](CDaoRecordset& rs) { WriteFields(definition, rs); }, &id))
        return 0;
    return id;
}
