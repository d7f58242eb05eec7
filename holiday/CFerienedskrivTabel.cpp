/*
 * Keeps the write-downs of accrual years and fills them the first time from the balances in the
 * older ledger. One column list, taken from CFerieregnskabTabel and extended by two columns,
 * drives table creation, reading and writing, so the three stay in step. CreateAndConvert acts
 * only while the table is missing: it creates it and runs ConvertFerieregnskab inside one
 * transaction. The conversion collects rows by group, turns balances into differences in memory,
 * and writes them last.
 */
#include "holiday/CFerienedskrivTabel.h"

#include "data/TabelKolonner.h"
#include "data/TabelRows.h"

#include "holiday/CFerieregnskabTabel.h"

#include "data/SkriveFejl.h"
#include "data/TabelSkriv.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;
using D = CFerienedskrivData;

/// The holiday account's columns, then the payout the write-down is bound to.
std::span<const tabelkolonner::Kolonne<D>> Kolonner()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::vector<tabelkolonner::Kolonne<D>> kolonner = [] {
        std::vector<tabelkolonner::Kolonne<D>> alle;
        for (const auto& k : CFerieregnskabTabel::Kolonner())
        {
            // The base record's member, as a member of the derived record.
            tabelkolonner::Member<D> member;
            // C++ converts a pointer to a base member into one to a derived member, but not a
            // whole variant of them. Each alternative is therefore unpacked, converted and stored
            // again.
            std::visit(
                [&member](auto m) {
                    using M = decltype(m);
                    if constexpr (!tabelkolonner::kIsEmpty<M>)
                    {
                        using T = std::remove_cvref_t<
                            decltype(std::declval<CFerieregnskabData&>().*m)>;
                        // Naming the alternative picks the one with exactly the member's type.
                        member.template emplace<T D::*>(m);
                    }
                },
                k.member);
            alle.push_back({k.field, member});
        }
        alle.push_back({tabelkolonner::Date("slutdato"), &D::slutdato});
        alle.push_back({tabelkolonner::Long("tfid"), &D::tfid});
        return alle;
    }();
    return kolonner;
}

constexpr const char* kSelectAar =
    "select * from %s where cpr_nr = ? and se_nr = ? and aar = ? order by id";
// The sort order matters: ConvertFerieregnskab recognises a group by its rows being adjacent, and
// takes the differences in id order.
constexpr const char* kSelectNyeAar =
    "select * from %s where aar >= 2020 and aar < 9999 order by se_nr,cpr_nr,aar,id";

bool SameGroup(const CFerieregnskabData& a, const CFerieregnskabData& b)
{
    return a.se_nr == b.se_nr && a.cpr_nr == b.cpr_nr && a.aar == b.aar;
}
} // namespace

CFerienedskrivTabel::CFerienedskrivTabel(CLoenDatabase* database) : CTabel(database) {}

CFerienedskrivTabel::~CFerienedskrivTabel() = default;

int CFerienedskrivTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, Kolonner());
        // Only id is unique; one employee can have many write-downs, so the second index must
        // allow duplicates.
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, "se_cpr", {"se_nr", "cpr_nr"}, false);
    });
}

void CFerienedskrivTabel::ReadRow(D& record, const CDaoRecordset& rs)
{
    tabelkolonner::Read(record, rs, Kolonner());
}

void CFerienedskrivTabel::WriteValues(const D& record, CDaoRecordset& rs)
{
    tabelkolonner::Write(record, rs, Kolonner());
}

int CFerienedskrivTabel::WriteRow(const D& record, bool addNew)
{
    return tabelskriv::WriteById(*this, record.id, addNew,
                                 [&](CDaoRecordset& rs) { WriteValues(record, rs); })
               ? 1
               : 0;
}

bool CFerienedskrivTabel::SelectAar(const std::string& cprNr, const std::string& seNr, int aar,
                                    CFerienedskrivArray& rows)
{
    rows.clear();
    return tabelrows::ReadAll(*this, TableSql(kSelectAar), {cprNr, seNr, aar},
                       [&rows](CTabelRecordset& rs) {
                           D row;
                           ReadRow(row, rs);
                           rows.push_back(row);
                       });
}

namespace
{
void WarnNotConverted()
{
    platform::ui::Warning(platform::text::Format(
        "Ferieregnskabets nedskrivninger kunne ikke overføres til tabellen %s. "
        "Overførslen prøves igen ved næste start.",
        CFerienedskrivTabel::kTableName));
}
} // namespace

bool CFerienedskrivTabel::ConvertFerieregnskab()
{
    const platform::db::CAendring aendringsnavn("CFerienedskrivTabel::ConvertFerieregnskab", platform::db::kUdenSkaerm);
    CFerieregnskabTabel regnskab(m_database);
    // With no older ledger there is nothing to convert. That counts as success, so
    // CreateAndConvert still commits the new empty table.
    if (!regnskab.TableExists())
        return true;
    // The rows of each group (employee, company, year) after its first, each preceded by
    // the group's first row marked with id 0.
    CFerieregnskabArray collected;
    CFerieregnskabData first;
    bool firstCollected = false;
    bool haveGroup = false;
    const Laeseudfald udfald = regnskab.Laes(regnskab.TableSql(kSelectNyeAar)).ForHver([&](CTabelRecordset& rs) {
        CFerieregnskabData row;
        CFerieregnskabTabel::ReadRow(row, rs);
        // The first row of a group is only remembered here. A year that was never written down has
        // just that row and so adds nothing to the collection.
        if (!haveGroup || !SameGroup(row, first))
        {
            first = row;
            haveGroup = true;
            firstCollected = false;
            return;
        }
        if (!firstCollected)
        {
            collected.push_back(first);
            collected.back().id = 0;
            firstCollected = true;
        }
        collected.push_back(row);
    });
    if (udfald == Laeseudfald::IkkeAabnet)
        return false;
    if (udfald == Laeseudfald::Laesefejl)
    {
        WarnNotConverted();
        return false;
    }
    try
    {
        // Each later row becomes the amount and days by which the year went down since the
        // row before it, as read; walk backwards so that the row before is still unchanged.
        for (std::size_t i = collected.size(); i-- > 1;)
        {
            // The marker row keeps its balance as the starting point for the row after it, and it
            // stops a group from being subtracted from the previous one. Index 0 is a marker
            // whenever anything was collected, so the loop can end at 1.
            if (collected[i].id == 0)
                continue;
            // Balances 25, 20 and 12 become write-downs of 5 and 8: first 20 - 12, then 25 - 20.
            // Going forwards, the 20 would already be 5 when the 12 is reached, giving -7.
            collected[i].godtg = collected[i - 1].godtg - collected[i].godtg;
            collected[i].dage = collected[i - 1].dage - collected[i].dage;
        }

        db::CTransaction transaction(m_database->GetDatabase());
        if (OpenTable() == -1)
            return false;
        CTabelRecordset& rs = Recordset();
        for (const CFerieregnskabData& row : collected)
        {
            // The marker is the opening balance, not a write-down, so it is not stored.
            if (row.id == 0)
                continue;
            D nedskriv;
            // Only the ledger part is copied. slutdato and tfid keep the values of a new record,
            // as a ledger row names no payout.
            static_cast<CFerieregnskabData&>(nedskriv) = row;
            rs.AddNew();
            WriteValues(nedskriv, rs);
            rs.Update();
        }
        Close();
        transaction.Commit();
        return true;
    }
    catch (const CDaoException&)
    {
        // The recordset is closed on this path too, before the user is told.
        Close();
        WarnNotConverted();
        return false;
    }
}

void CFerienedskrivTabel::CreateAndConvert()
{
    const platform::db::CAendring aendringsnavn("CFerienedskrivTabel::CreateAndConvert", platform::db::kUdenSkaerm);
    // The table's presence is the sign that the conversion is done. Creating it in a transaction
    // of its own would leave an empty table after a failure and block the next attempt.
    if (TableExists())
        return;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    try
    {
        db::CTransaction transaction(m_database->GetDatabase());
        // Returning here skips the commit. ConvertFerieregnskab catches its own database errors
        // and reports them as false, so the handler below is for errors from creating the table or
        // from the outer transaction.
        if (CreateTable() != 1 || !ConvertFerieregnskab())
            return;
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
        platform::ui::Warning(skrivefejl::TabelTekst(skrivning, kTableName));
    }
}
