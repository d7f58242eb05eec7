/*
 * Keeps holiday cards in one database table, with a single column list driving creation, reading,
 * writing and clearing alike. Find fills a card by company, employee and year; Save then adds it
 * as a new row or writes it over the row with the card's id. An update runs in a transaction under
 * the look the caller read the card with, and a conflict with another workstation comes back
 * through aendret rather than as an exception.
 */
#include "holiday/CEFeriekortTabel.h"

#include "data/Fletning.h"
#include "data/TabelSkriv.h"

#include "data/TabelRows.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;
using D = CEFeriekortData;

using tabelkolonner::Double;

// Pairs each column with the member that holds it. The member's type matters: Clear resets those
// that are double and so leaves id, se_nr, cpr_nr and aar alone.
const tabelkolonner::Kolonne<D> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &D::id},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"cpr_nr", db::dbText, 10, db::dbVariableField}, &D::cpr_nr},
    {{"aar", db::dbInteger, 2, db::dbFixedField}, &D::aar},
    {Double("Ferieberettiget_loen_beloeb"), &D::Ferieberettiget_loen_beloeb},
    {Double("Feriedage_ialt"), &D::Feriedage_ialt},
    {Double("Feriegodtgoerelse_procent"), &D::Feriegodtgoerelse_procent},
    {Double("Sygeferiegodtgoerelse_beloeb"), &D::Sygeferiegodtgoerelse_beloeb},
    {Double("Feriepenge_pr_dag_beloeb"), &D::Feriepenge_pr_dag_beloeb},
    {Double("Feriegodtgoerelse_ialt_beloeb"), &D::Feriegodtgoerelse_ialt_beloeb},
    {Double("Afregnet_AMbidrag_beloeb"), &D::Afregnet_AMbidrag_beloeb},
    {Double("Skattegrundlag_Feriegodtgoerelse_beloeb"),
     &D::Skattegrundlag_Feriegodtgoerelse_beloeb},
    {Double("Afregnet_Askat_beloeb"), &D::Afregnet_Askat_beloeb},
    {Double("Netto_feriepenge_beloeb"), &D::Netto_feriepenge_beloeb},
    {Double("SH_Fritvalgoverskud_beloeb"), &D::SH_Fritvalgoverskud_beloeb},
    {Double("AMbidrag_beloeb"), &D::AMbidrag_beloeb},
    {Double("Skattegrundlag_SH_Fritvalg_beloeb"), &D::Skattegrundlag_SH_Fritvalg_beloeb},
    {Double("Askat_beloeb"), &D::Askat_beloeb},
    {Double("SH_Fritvalgoverskud_netto_beloeb"), &D::SH_Fritvalgoverskud_netto_beloeb},
    {Double("Netto_til_ferie_ialt_beloeb"), &D::Netto_til_ferie_ialt_beloeb},
};

// The parameters bind in the order se_nr, cpr_nr, aar, while Find takes the CPR number first; its
// parameter list must follow the order here.
constexpr const char* kFind = "select * from %s where se_nr = ? and cpr_nr = ? and aar = ?";
} // namespace

void CEFeriekortData::Clear()
{
    // Each double takes its value from a fresh card, so the defaults in the struct decide what
    // cleared means; get_if gives null for the string and int members, which are skipped.
    const CEFeriekortData empty;
    for (const auto& k : kKolonner)
        if (const auto* member = std::get_if<double D::*>(&k.member))
            this->**member = empty.**member;
}

CEFeriekortTabel::CEFeriekortTabel(CLoenDatabase* database) : CTabel(database) {}

CEFeriekortTabel::~CEFeriekortTabel() = default;

std::span<const tabelkolonner::Kolonne<D>> CEFeriekortTabel::Kolonner()
{
    return kKolonner;
}

int CEFeriekortTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, Kolonner());
        // Save selects this index by name before it seeks, so the two names must agree.
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        // An employee can have cards for several years, so this pair of columns repeats in the
        // table.
        tabelskriv::AddIndex(definition, "se_cpr", {"se_nr", "cpr_nr"}, false);
    });
}

void CEFeriekortTabel::ReadRow(D& card, const CDaoRecordset& rs)
{
    tabelkolonner::Read(card, rs, Kolonner());
}

void CEFeriekortTabel::WriteRow(const D& card, CDaoRecordset& rs)
{
    tabelkolonner::Write(card, rs, Kolonner());
}

bool CEFeriekortTabel::Find(const std::string& cprNr, const std::string& seNr, int aar, D& card,
                            bool* failed)
{
    return tabelrows::ReadFirst(*this, TableSql(kFind), {seNr, cprNr, aar},
                                [&] { ReadRow(card, Recordset()); }, true, failed);
}

bool CEFeriekortTabel::Save(const D& card, bool asNew, const fletning::Laest<D>* somLaest,
                            bool* aendret)
{
    // Under the look the card dialog read the card with: the commit refuses the update when
    // another workstation wrote the card after it. A new card is only added, over no one's
    // row.
    const platform::db::CAendring aendringsnavn(
        "CEFeriekortTabel::Save", somLaest != nullptr ? somLaest->blik : platform::db::Stand());
    // Reset before anything can return, so that it ends as true only through the conflict handler
    // below.
    if (aendret != nullptr)
        *aendret = false;
    if (asNew)
        return tabelskriv::WriteById(*this, card.id, true,
                                     [&](CDaoRecordset& rs) { WriteRow(card, rs); });
    // An update never falls back to adding a row: a card deleted meanwhile stays deleted.
    if (!TableExists())
        return false;
    try
    {
        // Read and written under the write lock: a card another workstation changed since
        // the screen read it is not written over.
        platform::db::CTransaction transaction(GetLoenDatabase()->GetDatabase());
        // Declared after the transaction and so destroyed before it: on an early return or an
        // exception the table is closed while the transaction still stands.
        CTabelCloser closer(*this);
        if (OpenTable() == -1)
            return false;
        CTabelRecordset& rs = Recordset();
        // Seek searches the current index, so the index must be chosen first. A miss means the row
        // is gone, and returning here leaves the transaction uncommitted.
        rs.SetCurrentIndex("autoid");
        if (!rs.Seek("=", platform::db::CVariant(card.id)))
            return false;
        // A DAO row takes new field values only between Edit and Update; without Update they would
        // be dropped silently.
        rs.Edit();
        WriteRow(card, rs);
        rs.Update();
        Close();
        transaction.Commit();
        return true;
    }
    catch (const platform::db::CAndenArbejdsstation&)
    {
        // Another workstation wrote the card after the dialog read it: nothing is written.
        if (aendret != nullptr)
            *aendret = true;
        return false;
    }
    catch (const platform::db::CDaoException&)
    {
        // aendret stays false here, so the caller can tell a database error from a conflict and
        // word its message accordingly.
        return false;
    }
}
