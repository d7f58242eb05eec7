/*
 * Reads, stores and deletes the lines held in CTfStockData, with one column list behind creation,
 * upgrade, reading, writing and comparison. Constructing the table object already runs the
 * upgrade, before any read or write through it. Changes to a line the user has on screen run under
 * the look it was read with: GemRettet gets that look from its caller, and Delete takes it from
 * the selection LaesVist returned, so LaesVist has to come first. Insert needs no look.
 */
#include "employees/CTfStockTabel.h"
#include "employees/RaekkeGemning.h"

#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"

#include "data/TabelSkriv.h"

#include "data/TabelKolonner.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

using D = CTfStockData;

// The order matters as well as the content: UpgradeGroups picks a column by its position, so an
// entry put in before the last one shifts that index.
const tabelkolonner::Kolonne<D> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &D::id},
    {{"persgrp", db::dbInteger, 2, db::dbFixedField}, &D::persgrp},
    {{"key", db::dbText, 20, db::dbVariableField}, &D::key},
    {{"kode", db::dbInteger, 2, db::dbFixedField}, &D::kode},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"text", db::dbText, 255, db::dbVariableField}, &D::text},
    {{"antal", db::dbDouble, 8, db::dbFixedField}, &D::antal},
    {{"sats", db::dbDouble, 8, db::dbFixedField}, &D::sats},
    {{"total", db::dbDouble, 8, db::dbFixedField}, &D::total},
    {{"bKunTotal", db::dbBoolean, 1, db::dbFixedField}, &D::bKunTotal},
    {{"bFerie", db::dbBoolean, 1, db::dbFixedField}, &D::bFerie},
    {{"bSH", db::dbBoolean, 1, db::dbFixedField}, &D::bSH},
    {{"bPens", db::dbBoolean, 1, db::dbFixedField}, &D::bPens},
    {{"bAmbi", db::dbBoolean, 1, db::dbFixedField}, &D::bAmbi},
    {{"bSygedagp", db::dbBoolean, 1, db::dbFixedField}, &D::bSygedagp},
    {{"bATP", db::dbBoolean, 1, db::dbFixedField}, &D::bATP},
    {{"bFritvalg", db::dbBoolean, 1, db::dbFixedField}, &D::bFritvalg},
};
constexpr std::span<const tabelkolonner::Kolonne<D>> kSpan(kKolonner);

const std::vector<CTabelUpgrade::Group>& UpgradeGroups()
{
    // Counted from 0, with id as 0 and bATP as 15, index 16 is bFritvalg. The list is static
    // because callers get a reference to it.
    static const std::vector<CTabelUpgrade::Group> groups = {{{kKolonner[16].field}}};
    return groups;
}
} // namespace

bool CTfStockData::Equals(const CTfStockData& o) const
{
    return tabelkolonner::Equal(*this, o, kSpan);
}

// Creating an object can therefore change the stored table, not just open a way to it.
CTfStockTabel::CTfStockTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CTfStockTabel::~CTfStockTabel() = default;

void CTfStockTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, UpgradeGroups(), {});
    if (upgrade.Plan())
        upgrade.Apply();
}

int CTfStockTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        // ReadByKey searches on key and ReadForCompany sorts by it. The key alone does not
        // identify a line, since the company and persgrp belong to the lookup too.
        tabelskriv::AddIndex(definition, "key", {"key"}, false);
    });
}

bool CTfStockTabel::ReadByKey(const std::string& key, int persgrp, const std::string& seNr,
                              CTfStockData& line)
{
    // The values follow the question marks, not the method's parameter order: seNr comes before
    // persgrp here. The company must match exactly, and without an order by it is not settled
    // which line is read should several match.
    return tabelrows::ReadFirst(
        *this, TableSql("select * from %s where key = ? and se_nr = ? and persgrp = ?"),
        {key, seNr, persgrp}, [&] { ReadRow(line, Recordset()); });
}

bool CTfStockTabel::ReadById(int id, CTfStockData& line)
{
    return tabelrows::ReadFirst(*this, TableSql("select * from %s where id = ?"), {id},
                                [&] { ReadRow(line, Recordset()); });
}

// Lines with key and persgrp B/1, A/2 and A/1 come back as A/1, A/2, B/1. After a read failure the
// message is shown and the lines read up to then are still returned.
std::vector<CTfStockData> CTfStockTabel::ReadForCompany(const std::string& seNr)
{
    std::vector<CTfStockData> lines;
    // Only Laesefejl leads to a message; a company without lines just gives an empty vector.
    if (Laes(TableSql("select * from %s where se_nr = ? order by key, persgrp"), {seNr}, true)
            .ForHver([&](CTabelRecordset& rs) {
                CTfStockData line;
                ReadRow(line, rs);
                lines.push_back(std::move(line));
            })
        == Laeseudfald::Laesefejl)
        laesefejl::Meld(GetLoenDatabase()->GetDatabase(), GetTableName());
    return lines;
}

void CTfStockTabel::ReadRow(CTfStockData& line, const CDaoRecordset& rs)
{
    tabelkolonner::Read(line, rs, kSpan);
}

void CTfStockTabel::WriteFields(const CTfStockData& line, CDaoRecordset& rs)
{
    tabelkolonner::Write(line, rs, kSpan);
}

bool CTfStockTabel::WriteRow(const CTfStockData& line, bool insert)
{
    return tabelskriv::WriteById(*this, line.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(line, rs); });
}

Raekkeudfald CTfStockTabel::GemRettet(const CTfStockData& laest, CTfStockData& rettet,
                                     platform::db::Stand& blik)
{
    // Under the dialog's look: the row is merged field by field, as FletRaekke says.
    const platform::db::CAendring aendringsnavn("CTfStockTabel::GemRettet", blik);
    // WriteRow gets insert false, so the merged line can only replace a stored one; new lines go
    // through Insert.
    return GemRettetRaekke<D>(*this, kSpan, laest, rettet, &CTfStockTabel::ReadRow,
                              [this](const D& ny) { return WriteRow(ny, false); },
                              "Linien kunne ikke gemmes.", blik);
}

int CTfStockTabel::Insert(const CTfStockData& line)
{
    // A new line acts on no row the dialog shows.
    const platform::db::CAendring aendringsnavn("CTfStockTabel::Insert", platform::db::kUdenSkaerm);
    int id = -1;
    // Made before the write and outside the try block, because the catch block builds its message
    // from it.
    const skrivefejl::CSkrivning skrivning(GetLoenDatabase()->GetDatabase());
    try
    {
        // Nothing has been written at this point, and no message is given here; the caller sees
        // only -1.
        if (OpenTable() == -1)
            return -1;
        CTabelRecordset& rs = Recordset();
        // The fields must be set between AddNew and Update, and the new id is asked for only once
        // Update has stored the row.
        rs.AddNew();
        WriteFields(line, rs);
        rs.Update();
        id = static_cast<int>(rs.GetLastAddedId());
    }
    catch (const platform::db::CDaoException&)
    {
        // Told here with its cause, as a failed statement of the table is.
        platform::ui::Warning(skrivefejl::TabelTekst(skrivning, kTableName));
        id = -1;
    }
    // Reached after a stored row as well as after a told failure, so the recordset is closed in
    // both cases.
    Close();
    return id;
}

// The result carries both the look and the parameters that Delete uses later. A failed read gives
// nullopt without a message, leaving it to the caller to tell the user.
std::optional<VistUdvalg> CTfStockTabel::LaesVist(int id)
{
    try
    {
        return LaesVistUdvalg(GetLoenDatabase(), kTableName, "id = ?", {id});
    }
    catch (const platform::db::CDaoException&)
    {
        return std::nullopt;
    }
}

Raekkeudfald CTfStockTabel::Delete(const VistUdvalg& vist)
{
    // Under the look the dialog read the line with: a line another workstation changed
    // after it refuses the delete.
    const platform::db::CAendring aendringsnavn("CTfStockTabel::Delete", vist.stand);
    const skrivefejl::CSkrivning skrivning(GetLoenDatabase()->GetDatabase());
    // Declared outside the lambda because the count is needed after the transaction to tell a
    // deleted line from one already gone.
    long slettet = 0;
    const bool ok = tabelrows::StilleTransaktion(GetLoenDatabase(), [&] {
        slettet = ExecuteCount(TableSql("delete from %s where id = ?"), vist.params);
        // Zero rows is no failure: a count of 1 ends as Gjort, 0 as Borte, while a negative count
        // makes the transaction's work fail and ends as Fejlet.
        return slettet >= 0;
    });
    if (ok)
        return slettet > 0 ? Raekkeudfald::Gjort : Raekkeudfald::Borte;
    // A refusal and any other failure both return Fejlet; only the warning differs. Delete reads
    // nothing back itself, so showing the line as stored is up to the caller.
    if (skrivning.Afvist())
        platform::ui::Warning("Linien er ændret på en anden arbejdsstation, efter den blev "
                              "vist. Den er ikke slettet; den vises nu, som den er gemt.");
    else
        platform::ui::Warning(skrivefejl::TabelTekst(skrivning, kTableName));
    return Raekkeudfald::Fejlet;
}
