#include "print/CEgenUdskriftTabel.h"

#include "data/Blik.h"
#include "data/Fletning.h"
#include "data/TabelKolonner.h"
#include "data/SkriveFejl.h"
#include "data/Laesefejl.h"
#include "data/TabelRows.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <functional>

namespace db = platform::db;

namespace
{

constexpr const char* kIndex = "autoid";

using U = CEgenUdskriftData;
const tabelkolonner::Kolonne<U> kUdskrift[] = {
    {tabelkolonner::AutoId(), &U::id},
    {tabelkolonner::Text("navn", 255), &U::navn},
};
constexpr std::span<const tabelkolonner::Kolonne<U>> kUdskriftSpan(kUdskrift);

using F = CEgenUdskriftFeltData;
const tabelkolonner::Kolonne<F> kFelter[] = {
    {tabelkolonner::AutoId(), &F::id},
    {tabelkolonner::Long("selvudId"), &F::selvudId},
    {tabelkolonner::Text("feltnavn", 255), &F::feltnavn},
};
constexpr std::span<const tabelkolonner::Kolonne<F>> kFelterSpan(kFelter);

/// Adds the index "autoid" on id, as both tables have it.
void AddAutoIdIndex(CTabelDefinition& definition)
{
    definition.BeginIndex(kIndex, 1, true, true, false, true, false, false);
    definition.AddIndexField("id", false);
    definition.CreateIndex();
}

/// Whether the stored row, found by id, is still as the user saw it; tells when it is not.
using SomVist = std::function<bool(CTabelRecordset&)>;

/// Writes one row of either table, under the look blik of the screen it is stored from: a new
/// row, or over the row of its id. Borte when the id no longer exists (silent), Fejlet after a
/// failure of the engine or when another workstation wrote the row after blik (told, with its
/// cause).
/// somVist, when given, sees the stored row first, in one transaction with the write
/// (iTransaktion: that transaction is open), and refuses it (Fejlet, told by somVist).
template <class TTabel, class TRow>
Raekkeudfald SaveRow(TTabel& tabel, const TRow& row, bool addNew, const db::Stand& blik,
                     const SomVist& somVist = SomVist(), bool iTransaktion = false)
{
    const platform::db::CAendring aendringsnavn("SaveRow", blik);
    if (somVist && !iTransaktion)
    {
        Raekkeudfald udfald = Raekkeudfald::Fejlet;
        const bool gjort =
            tabelrows::InTransaction(tabel.GetLoenDatabase(), tabel.GetTableName(), [&] {
                udfald = SaveRow(tabel, row, addNew, blik, somVist, true);
                return udfald == Raekkeudfald::Gjort;
            });
        // A commit that failed has been told by the transaction.
        return gjort || udfald != Raekkeudfald::Gjort ? udfald : Raekkeudfald::Fejlet;
    }
    CTabelCloser closer(tabel);
    const skrivefejl::CSkrivning skrivning(tabel.GetLoenDatabase()->GetDatabase());
    try
    {
        if (tabel.OpenTable() == 1)
        {
            CTabelRecordset& rs = tabel.Recordset();
            if (addNew)
            {
                rs.AddNew();
            }
            else
            {
                rs.SetCurrentIndex(kIndex);
                if (!rs.Seek("=", db::CVariant(row.id)))
                    return Raekkeudfald::Borte;
                if (somVist && !somVist(rs))
                    return Raekkeudfald::Fejlet;
                rs.Edit();
            }
            tabel.WriteRow(row, rs);
            rs.Update();
        }
        else if (addNew)
        {
            // The table could not be opened as a table: try a recordset on its
            // definition once more before giving up.
            tabel.GetDefinition()->OpenRecordset();
            CTabelRecordset& rs = tabel.Recordset();
            rs.AddNew();
            tabel.WriteRow(row, rs);
            rs.Update();
        }
        else
            throw db::CDaoException(0, "Tabellen kunne ikke åbnes.");
        return Raekkeudfald::Gjort;
    }
    catch (const std::exception&)
    {
        platform::ui::Warning(skrivefejl::TabelTekst(skrivning, tabel.GetTableName()));
        return Raekkeudfald::Fejlet;
    }
}

} // namespace

CEgenUdskriftTabel::CEgenUdskriftTabel(CLoenDatabase* database) : CTabel(database) {}

CEgenUdskriftTabel::~CEgenUdskriftTabel() = default;

int CEgenUdskriftTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& d) {
        tabelkolonner::AddFields(d, kUdskriftSpan);
        AddAutoIdIndex(d);
    });
}

void CEgenUdskriftTabel::ReadRow(CEgenUdskriftData& row, CTabelRecordset& rs)
{
    tabelkolonner::Read(row, rs, kUdskriftSpan);
}

void CEgenUdskriftTabel::WriteRow(const CEgenUdskriftData& row, CTabelRecordset& rs)
{
    tabelkolonner::Write(row, rs, kUdskriftSpan);
}

bool CEgenUdskriftTabel::ReadBySql(const std::string& sql, const db::Params& params,
                                   CEgenUdskriftData& row)
{
    db::Stand blik = blik::Laes(m_database->GetDatabase());
    if (!tabelrows::ReadFirst(*this, sql, params, [&] { ReadRow(row, Recordset()); }))
        return false;
    row.blik = std::move(blik);
    return true;
}

bool CEgenUdskriftTabel::ReadById(std::int32_t id, CEgenUdskriftData& row)
{
    return ReadBySql(TableSql("select * from %s where id = ?"), {id}, row);
}

bool CEgenUdskriftTabel::ReadNewestByName(const std::string& navn, CEgenUdskriftData& row)
{
    return ReadBySql(TableSql("select * from %s where navn = ? order by id desc"), {navn}, row);
}

std::vector<CEgenUdskriftData> CEgenUdskriftTabel::ReadAll()
{
    std::vector<CEgenUdskriftData> rows;
    const db::Stand blik = blik::Laes(m_database->GetDatabase());
    const Laeseudfald udfald =
        Laes(TableSql("select * from %s order by id")).ForHver([&](CTabelRecordset& rs) {
            CEgenUdskriftData row;
            ReadRow(row, rs);
            row.blik = blik;
            rows.push_back(row);
        });
    // The list keeps the printouts read so far, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning("De egne udskrifter kunne ikke alle læses fra databasen.");
    return rows;
}

bool CEgenUdskriftTabel::Save(const CEgenUdskriftData& row, bool addNew)
{
    return SaveRow(*this, row, addNew, row.blik) == Raekkeudfald::Gjort;
}

Raekkeudfald CEgenUdskriftTabel::SkrivOver(const CEgenUdskriftData& vist,
                                         const CEgenUdskriftData& row)
{
    const Raekkeudfald udfald = SaveRow(*this, row, false, vist.blik, [&](CTabelRecordset&) {
        // The name is the one field written: another workstation's rename after the look
        // (also one back to the name shown) is not written over unseen; this workstation's
        // own renames since are, and so is a field ticked on the printout meanwhile.
        const std::vector<std::string> andre =
            platform::db::AndreFelter(m_database->GetDatabase(), vist.blik, kTableName, vist.id);
        if (std::find(andre.begin(), andre.end(), "navn") == andre.end())
            return true;
        platform::ui::Warning("Udskriften kunne ikke omdøbes. Den er omdøbt fra en anden "
                              "arbejdsstation, efter at den blev vist her. Intet er ændret "
                              "herfra.");
        return false;
    });
    if (udfald == Raekkeudfald::Borte)
        platform::ui::Message("Udskriften kunne ikke omdøbes. Den findes ikke længere (slettet "
                              "fra en anden arbejdsstation).",
                              platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
    return udfald;
}

bool CEgenUdskriftTabel::DeleteById(std::int32_t id)
{
    const platform::db::CAendring aendringsnavn("CEgenUdskriftTabel::DeleteById", platform::db::kDel);
    return ExecuteSql(TableSql("delete from %s where id=?"), {id}) == 1;
}

CEgenUdskriftFelterTabel::CEgenUdskriftFelterTabel(CLoenDatabase* database) : CTabel(database)
{
}

CEgenUdskriftFelterTabel::~CEgenUdskriftFelterTabel() = default;

int CEgenUdskriftFelterTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& d) {
        tabelkolonner::AddFields(d, kFelterSpan);
        AddAutoIdIndex(d);
    });
}

void CEgenUdskriftFelterTabel::ReadRow(CEgenUdskriftFeltData& row, CTabelRecordset& rs)
{
    tabelkolonner::Read(row, rs, kFelterSpan);
}

void CEgenUdskriftFelterTabel::WriteRow(const CEgenUdskriftFeltData& row, CTabelRecordset& rs)
{
    tabelkolonner::Write(row, rs, kFelterSpan);
}

bool CEgenUdskriftFelterTabel::Save(const CEgenUdskriftFeltData& row, bool addNew)
{
    // Under the look the window read the printout's fields with.
    const auto vist = m_blikke.find(row.selvudId);
    const db::Stand blik = vist != m_blikke.end() ? vist->second : db::Stand();
    const platform::db::CAendring aendringsnavn("CEgenUdskriftFelterTabel::Save", blik);
    // Another workstation may have deleted the printout since it was shown: looked up in
    // the write transaction, so that no field is stored without its printout (a later
    // printout could be given its number).
    bool borte = false;
    const bool gemt = tabelrows::InTransaction(m_database, kTableName, [&] {
        CEgenUdskriftTabel udskrifter(m_database);
        CEgenUdskriftData udskrift;
        // A read that failed has been told, with its cause.
        const laesefejl::CFejlTaeller laesning(m_database->GetDatabase());
        if (!udskrifter.ReadById(row.selvudId, udskrift))
        {
            borte = !laesning.Fejlet();
            return false;
        }
        // The field ticked on another workstation meanwhile is stored once.
        if (addNew)
        {
            bool fejlet = false;
            const std::string sql = TableSql("select id from %s where selvudId=? and feltnavn=?");
            if (tabelrows::ReadFirst(*this, sql,
                                     {db::CVariant(row.selvudId), db::CVariant(row.feltnavn)},
                                     [] {}, true, &fejlet))
                return true;
            if (fejlet)
                return false;
        }
        return SaveRow(*this, row, addNew, blik) == Raekkeudfald::Gjort;
    });
    if (borte)
        platform::ui::Warning("Udskriften findes ikke længere (slettet fra en anden "
                              "arbejdsstation). Feltet er ikke gemt.");
    return gemt;
}

std::vector<std::string> CEgenUdskriftFelterTabel::ReadFieldNames(std::int32_t selvudId)
{
    m_blikke[selvudId] = blik::Laes(m_database->GetDatabase());
    std::vector<std::string> names;
    const Laeseudfald udfald =
        Laes(TableSql("select * from %s where selvudId=?"), db::Params{selvudId})
            .ForHver([&](CTabelRecordset& rs) {
                CEgenUdskriftFeltData row;
                ReadRow(row, rs);
                names.push_back(row.feltnavn);
            });
    // The captions read so far stand, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning("Udskriftens felter kunne ikke alle læses fra databasen.");
    return names;
}

bool CEgenUdskriftFelterTabel::DeleteField(std::int32_t selvudId, const std::string& feltnavn)
{
    // Under the look the window read the printout's fields with: a field another
    // workstation wrote after it refuses the delete.
    const auto vist = m_blikke.find(selvudId);
    const db::Stand blik = vist != m_blikke.end() ? vist->second : db::Stand();
    const platform::db::CAendring aendringsnavn("CEgenUdskriftFelterTabel::DeleteField", blik);
    bool aendret = false;
    bool afvist = false;
    const bool slettet = tabelrows::InTransaction(m_database, kTableName, [&] {
        const long n = ExecuteCount(TableSql("delete from %s where selvudId=? and feltnavn=?"),
                                    {db::CVariant(selvudId), db::CVariant(feltnavn)});
        if (n != 0)
            return n > 0;
        // Not there: gone with its printout is what the user wanted too; a printout still
        // there without it had its fields changed elsewhere since they were shown.
        CEgenUdskriftData udskrift;
        const laesefejl::CFejlTaeller laesning(m_database->GetDatabase());
        aendret = CEgenUdskriftTabel(m_database).ReadById(selvudId, udskrift)
                  && db::AndreHarAendret(m_database->GetDatabase(), blik,
                                         {db::Omfang::Tabel(kTableName)});
        return !aendret && !laesning.Fejlet();
    }, &afvist);
    if (aendret || afvist)
        platform::ui::Warning(platform::text::Format(
            "Feltet «%s» er ændret fra en anden arbejdsstation, efter at det blev vist her. "
            "Intet er gemt herfra. De gemte felter vises nu.",
            feltnavn.c_str()));
    return slettet;
}

bool CEgenUdskriftFelterTabel::DeleteAllFields(std::int32_t selvudId)
{
    const platform::db::CAendring aendringsnavn("CEgenUdskriftFelterTabel::DeleteAllFields", platform::db::kDel);
    return ExecuteSql(TableSql("delete from %s where selvudId=?"), {selvudId}) == 1;
}

std::vector<platform::db::VistRaekke> LaesVistEgenUdskrift(CLoenDatabase* database,
                                                           std::int32_t id)
{
    db::CDaoDatabase& d = database->GetDatabase();
    try
    {
        std::vector<db::VistRaekke> vist =
            db::LaesViste(d, CEgenUdskriftTabel::kTableName, "id = ?", {id});
        for (db::VistRaekke& felt :
             db::LaesViste(d, CEgenUdskriftFelterTabel::kTableName, "selvudId = ?", {id}))
            vist.push_back(std::move(felt));
        return vist;
    }
    catch (const db::CDaoException&)
    {
        // Nothing read as shown: a deletion is then refused as changed, and says so.
        return {};
    }
}

namespace
{
// The look the printout shown was read under: the first row of vist is the printout, read
// before its fields; none read, a look before every change.
db::Stand Udskriftsblik(const std::vector<db::VistRaekke>& vist)
{
    for (const db::VistRaekke& r : vist)
        if (r.tabel == CEgenUdskriftTabel::kTableName)
            return r.stand;
    return {};
}
} // namespace

bool SletEgenUdskrift(CEgenUdskriftTabel& udskrifter, CEgenUdskriftFelterTabel& felter,
                      std::int32_t id, const std::vector<db::VistRaekke>& vist)
{
    // Under the look the printout and its fields were read with: a printout or field another
    // workstation changed or added after it refuses the delete, and nothing is deleted.
    const db::Stand blik = Udskriftsblik(vist);
    const platform::db::CAendring aendringsnavn("SletEgenUdskrift", blik);
    CLoenDatabase* database = udskrifter.GetLoenDatabase();
    // A printout not read as shown is not deleted unseen. One deleted elsewhere, with its
    // fields, is what the user wanted.
    const bool vistLaest = std::any_of(vist.begin(), vist.end(), [](const db::VistRaekke& r) {
        return r.tabel == CEgenUdskriftTabel::kTableName;
    });
    bool afvist = false;
    const bool slettet = vistLaest
                         && tabelrows::InTransaction(
                             database, CEgenUdskriftTabel::kTableName,
                             [&] {
                                 return udskrifter.DeleteById(id)
                                        && felter.DeleteAllFields(id);
                             },
                             &afvist);
    if (!vistLaest || afvist)
        platform::ui::Warning("Udskriften er ændret fra en anden arbejdsstation, efter at den "
                              "blev vist her. Intet er slettet; de gemte felter vises nu.");
    return slettet;
}
