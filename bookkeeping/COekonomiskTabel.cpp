#include "bookkeeping/COekonomiskTabel.h"

#include "data/Blik.h"
#include "data/CBase64.h"
#include "data/CLoenDatabase.h"
#include "data/CTabelUpgrade.h"
#include "data/SkriveFejl.h"
#include "data/SegletTekst.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <optional>
#include <utility>
#include <vector>

using namespace platform::db;

namespace
{

using O = COekonomiskData;
using tabelkolonner::Text;

// The columns in order; the last came later and is added to older tables. The user id is
// stored in Base64, the password and access id sealed: the table reads and writes those
// itself. Sealed values need room for a nonce and a tag besides the value.
const tabelkolonner::Kolonne<O> kKolonner[] = {
    {tabelkolonner::Integer("brugertype"), &O::brugertype},
    {tabelkolonner::Long("aftalenr"), &O::aftalenr},
    {Text("brugerid", 30), {}},
    {Text("kodeord", 100), {}},
    {Text("kundenr", 30), &O::kundenr},
    {tabelkolonner::Long("kladdenr"), &O::kladdenr},
    {Text("kladdenavn", 200), &O::kladdenavn},
    {Text("token", 255), {}},
};
constexpr std::span<const tabelkolonner::Kolonne<O>> kSpan(kKolonner);

std::string SealOrEmpty(const std::string& plain, bool& ok)
{
    if (plain.empty())
        return {};
    const auto sealed = seglettekst::Seal(plain);
    ok = ok && sealed.has_value();
    return sealed.value_or("");
}

std::string OpenOrEmpty(const std::string& stored)
{
    // A value sealed by another installation's key reads as empty: the user types it again.
    if (stored.empty())
        return {};
    return seglettekst::Open(stored).value_or("");
}

/// The sealed form to store for plain: the form read when it still holds plain (a fresh
/// seal would change the stored bytes of a value nobody changed), else a new seal.
std::string SealUnlessRead(const std::string& plain, const std::string& read, bool& ok)
{
    if (plain == OpenOrEmpty(read))
        return read;
    return SealOrEmpty(plain, ok);
}

} // namespace

COekonomiskTabel::COekonomiskTabel(CLoenDatabase* database) : CTabel(database)
{
    static const std::vector<CTabelUpgrade::Group> groups = {{{kKolonner[7].field}}};
    CTabelUpgrade upgrade(*this, groups, {});
    if (upgrade.Plan())
        upgrade.Apply();
}

std::string COekonomiskTabel::GetTableName() const
{
    return "oekonomisk";
}

int COekonomiskTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& def) { tabelkolonner::AddFields(def, kSpan); });
}

bool COekonomiskTabel::Load(COekonomiskData& data, bool* failed)
{
    // Read into a copy, so that a failure half-way leaves data as it was.
    return tabelrows::ReadFirst(*this, TableSql("select * from %s"), {},
                                [&]
                                {
                                    COekonomiskData read = data;
                                    ReadRow(read);
                                    data = read;
                                },
                                true, failed);
}

bool COekonomiskTabel::Load(fletning::Laest<COekonomiskData>& laest, bool* failed)
{
    blik::Vist<std::pair<bool, COekonomiskData>> vist =
        blik::Vis(m_database->GetDatabase(), [&] {
            COekonomiskData raekke = laest.raekke;
            const bool fundet = Load(raekke, failed);
            return std::pair{fundet, raekke};
        });
    laest.blik = std::move(vist.blik);
    laest.raekke = std::move(vist.data.second);
    return vist.data.first;
}

void COekonomiskTabel::ReadRow(COekonomiskData& data)
{
    CTabelRecordset& rs = Recordset();
    tabelkolonner::Read(data, rs, kSpan);
    data.gemtBrugerid = rs.GetFieldValue("brugerid").AsText();
    data.gemtKodeord = rs.GetFieldValue("kodeord").AsText();
    // A row written before the column existed holds NULL: no access id.
    data.gemtToken = rs.GetFieldValue("token").AsText();
    data.brugerid = CBase64::DecodeBase64(data.gemtBrugerid);
    data.kodeord = OpenOrEmpty(data.gemtKodeord);
    data.token = OpenOrEmpty(data.gemtToken);
}

bool COekonomiskTabel::Save(const COekonomiskData& data)
{
    const platform::db::CAendring aendringsnavn("COekonomiskTabel::Save", platform::db::kDel);
    using platform::text::Length;
    if (Length(data.brugerid) > kMaxBrugerid || Length(data.kodeord) > kMaxKodeord ||
        Length(data.token) > kMaxToken)
        return false;
    bool sealedOk = true;
    const std::string kodeord = SealUnlessRead(data.kodeord, data.gemtKodeord, sealedOk);
    const std::string token = SealUnlessRead(data.token, data.gemtToken, sealedOk);
    const std::string brugerid = data.brugerid == CBase64::DecodeBase64(data.gemtBrugerid)
                                     ? data.gemtBrugerid
                                     : CBase64::EncodeBase64(data.brugerid);
    if (!sealedOk)
        return false;

    // The table holds one row: another that an older copy left goes, the first read kept
    // (a table still to be made at its first use holds none).
    if (m_database->GetDatabase().TableExists(GetTableName()))
    {
        const CStilleSkrivefejl stille;
        if (ExecuteSql(TableSql("delete from %s where rowid > (select min(rowid) from %s)")) != 1)
            return false;
    }
    auto skriv = [&](CTabelRecordset& rs) {
        tabelkolonner::Write(data, rs, kSpan);
        rs.SetFieldValue("brugerid", brugerid);
        rs.SetFieldValue("kodeord", kodeord);
        rs.SetFieldValue("token", token);
        rs.Update();
    };
    CLaesning laesning = Laes(TableSql("select * from %s"));
    const Laeseudfald udfald = laesning.Foerste([&](CTabelRecordset& rs) {
        rs.Edit();
        skriv(rs);
    });
    if (udfald != Laeseudfald::IngenRaekke)
        return udfald == Laeseudfald::Ok;
    // The first save adds the table's one row; the read gives no outcome for a write.
    try
    {
        CTabelRecordset& rs = laesning.Recordset();
        rs.AddNew();
        skriv(rs);
    }
    catch (const CDaoException&)
    {
        return false;
    }
    return true;
}

fletning::Udfald COekonomiskTabel::GemForbindelse(fletning::Laest<COekonomiskData>& laest,
                                                  COekonomiskData& data)
{
    // Under the look the window read the row under.
    const platform::db::CAendring aendringsnavn("COekonomiskTabel::GemForbindelse", laest.blik);
    // The access values only work together, as do a journal's number and name. The login
    // is compared as stored too: a value another workstation stored that reads as the same
    // plain value (a seal this installation cannot open reads as empty) is its change.
    // Each group with its columns: another workstation's change of a column outside it is
    // no change of the group.
    static const std::vector<fletning::Gruppe<O>> kGrupper = {
        {"Aftaletype, aftalenummer, bruger-ID, adgangskode, kundenummer og adgangs-ID",
         {&O::brugertype, &O::aftalenr, &O::brugerid, &O::kodeord, &O::kundenr, &O::token,
          &O::gemtBrugerid, &O::gemtKodeord, &O::gemtToken},
         nullptr,
         {"brugertype", "aftalenr", "brugerid", "kodeord", "kundenr", "token"}},
        {"Kassekladdens nummer og navn",
         {&O::kladdenr, &O::kladdenavn},
         nullptr,
         {"kladdenr", "kladdenavn"}}};
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    std::string modstrid;
    O gemt = data;
    // The row read back after the write, so that the stored forms are those the table holds.
    std::optional<O> skrevet;
    // Silent: a failure is told once below, with its cause.
    const auto laes = [&](O& nu) {
        bool fejlet = false;
        (void)tabelrows::ReadFirst(*this, TableSql("select * from %s"), {},
                                   [&] { ReadRow(nu); }, false, &fejlet);
        return !fejlet;
    };
    // The merge writes the user's groups over what is stored now and refuses a group both
    // changed, as the commit would under the window's look.
    const fletning::Udfald udfald = fletning::GemFlettet<O>(
        m_database->GetDatabase(), GetTableName(), laest.blik, laest.raekke, gemt, kGrupper, laes,
        [&](const O& ny) {
            O efter;
            if (!Save(ny) || !laes(efter))
                return false;
            skrevet = efter;
            return true;
        },
        modstrid);
    switch (udfald)
    {
    case fletning::Udfald::Gemt:
        data = laest.raekke = skrevet.value_or(gemt);
        break;
    case fletning::Udfald::Modstrid:
        platform::ui::Warning(fletning::ModstridTekst(modstrid));
        data = laest.raekke = gemt;
        break;
    case fletning::Udfald::Fejlet:
        platform::ui::Error(
            skrivning.Tekst("Oplysningerne om forbindelsen til e-conomic kunne ikke gemmes."));
        break;
    }
    return udfald;
}
