#include "holiday/CEFeriekortTabel.h"

#include "data/TabelSkriv.h"

#include "data/TabelRows.h"

#include "platform/db/CDaoException.h"

using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;
using D = CEFeriekortData;

constexpr CTabelUpgrade::Field Amount(const char* name)
{
    return {name, db::dbDouble, 8, db::dbFixedField};
}

const feriekolonner::Kolonne<D> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &D::id},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"cpr_nr", db::dbText, 10, db::dbVariableField}, &D::cpr_nr},
    {{"aar", db::dbInteger, 2, db::dbFixedField}, &D::aar},
    {Amount("Ferieberettiget_loen_beloeb"), &D::Ferieberettiget_loen_beloeb},
    {Amount("Feriedage_ialt"), &D::Feriedage_ialt},
    {Amount("Feriegodtgoerelse_procent"), &D::Feriegodtgoerelse_procent},
    {Amount("Sygeferiegodtgoerelse_beloeb"), &D::Sygeferiegodtgoerelse_beloeb},
    {Amount("Feriepenge_pr_dag_beloeb"), &D::Feriepenge_pr_dag_beloeb},
    {Amount("Feriegodtgoerelse_ialt_beloeb"), &D::Feriegodtgoerelse_ialt_beloeb},
    {Amount("Afregnet_AMbidrag_beloeb"), &D::Afregnet_AMbidrag_beloeb},
    {Amount("Skattegrundlag_Feriegodtgoerelse_beloeb"),
     &D::Skattegrundlag_Feriegodtgoerelse_beloeb},
    {Amount("Afregnet_Askat_beloeb"), &D::Afregnet_Askat_beloeb},
    {Amount("Netto_feriepenge_beloeb"), &D::Netto_feriepenge_beloeb},
    {Amount("SH_Fritvalgoverskud_beloeb"), &D::SH_Fritvalgoverskud_beloeb},
    {Amount("AMbidrag_beloeb"), &D::AMbidrag_beloeb},
    {Amount("Skattegrundlag_SH_Fritvalg_beloeb"), &D::Skattegrundlag_SH_Fritvalg_beloeb},
    {Amount("Askat_beloeb"), &D::Askat_beloeb},
    {Amount("SH_Fritvalgoverskud_netto_beloeb"), &D::SH_Fritvalgoverskud_netto_beloeb},
    {Amount("Netto_til_ferie_ialt_beloeb"), &D::Netto_til_ferie_ialt_beloeb},
};

constexpr const char* kFind = "select * from %s where se_nr = ? and cpr_nr = ? and aar = ?";
} // namespace

void CEFeriekortData::Clear()
{
    const CEFeriekortData empty;
    for (const auto& k : kKolonner)
        if (const auto* member = std::get_if<double D::*>(&k.member))
            this->**member = empty.**member;
}

CEFeriekortTabel::CEFeriekortTabel(CLoenDatabase* database) : CTabel(database) {}

CEFeriekortTabel::~CEFeriekortTabel() = default;

std::span<const feriekolonner::Kolonne<D>> CEFeriekortTabel::Kolonner()
{
    return kKolonner;
}

int CEFeriekortTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, feriekolonner::Fields(Kolonner()));
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, "se_cpr", {"se_nr", "cpr_nr"}, false);
    });
}

void CEFeriekortTabel::ReadRow(D& card, const CDaoRecordset& rs)
{
    feriekolonner::Read(card, rs, Kolonner());
}

void CEFeriekortTabel::WriteRow(const D& card, CDaoRecordset& rs)
{
    feriekolonner::Write(card, rs, Kolonner());
}

bool CEFeriekortTabel::Find(const std::string& cprNr, const std::string& seNr, int aar, D& card)
{
    return tabelrows::ReadFirst(*this, TableSql(kFind), {seNr, cprNr, aar},
                                [&] { ReadRow(card, Recordset()); });
}

bool CEFeriekortTabel::Save(const D& card, bool asNew)
{
    if (asNew)
        return tabelskriv::WriteById(*this, card.id, true,
                                     [&](CDaoRecordset& rs) { WriteRow(card, rs); });
    // An update never falls back to adding a row: a card deleted meanwhile stays deleted.
    if (!TableExists() || OpenTable() == -1)
    {
        Close();
        return false;
    }
    bool saved = false;
    try
    {
        CTabelRecordset& rs = Recordset();
        rs.SetCurrentIndex("autoid");
        if (rs.Seek("=", platform::db::CVariant(card.id)))
        {
            rs.Edit();
            WriteRow(card, rs);
            rs.Update();
            saved = true;
        }
    }
    catch (const platform::db::CDaoException&)
    {
        saved = false;
    }
    Close();
    return saved;
}
