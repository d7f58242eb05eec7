#include "print/CSmtpSettingsTabel.h"

#include "data/Blik.h"
#include "data/CLoenDatabase.h"
#include "data/CTabelUpgrade.h"
#include "data/SegletTekst.h"
#include "data/SkriveFejl.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <cstdint>
#include <vector>

using namespace platform::db;

namespace
{

using M = CMailData;
using tabelkolonner::Text;
using tabelkolonner::YesNo;

// The columns in order; the last came later and is added to older tables. The port and
// the password are the table's own to read and write.
const tabelkolonner::Kolonne<M> kKolonner[] = {
    {YesNo("bruges"), &M::bruges},
    {Text("frommail", 100), &M::frommail},
    {Text("bcc", 100), &M::bcc},
    {Text("hostaddress", 100), &M::hostaddress},
    {tabelkolonner::Integer("hostport"), {}},
    {Text("brugernavn", 100), &M::brugernavn},
    // The sealed password needs room for its nonce and tag besides the text.
    {Text("initsekvens", 255), {}},
    {YesNo("tilladUkrypteret"), &M::tilladUkrypteret},
};
constexpr std::span<const tabelkolonner::Kolonne<M>> kSpan(kKolonner);

} // namespace

CSmtpSettingsTabel::CSmtpSettingsTabel(CLoenDatabase* database) : CTabel(database)
{
    // The upgrade keeps a reference to its groups.
    static const std::vector<CTabelUpgrade::Group> groups = {{{kKolonner[7].field}}};
    CTabelUpgrade upgrade(*this, groups, {});
    if (upgrade.Plan())
        upgrade.Apply();
}

std::string CSmtpSettingsTabel::GetTableName() const
{
    return "SMTPSettings";
}

int CSmtpSettingsTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& def) { tabelkolonner::AddFields(def, kSpan); });
}

bool CSmtpSettingsTabel::Load(CMailData& data)
{
    // Read into a copy, so that a failure half-way leaves data as it was.
    return tabelrows::ReadFirst(*this, TableSql("select * from %s"), {},
                                [&]
                                {
                                    CMailData read = data;
                                    ReadRow(read);
                                    data = read;
                                },
                                false);
}

bool CSmtpSettingsTabel::Load(fletning::Laest<CMailData>& laest)
{
    laest.blik = blik::Laes(m_database->GetDatabase());
    return Load(laest.raekke);
}

bool CSmtpSettingsTabel::Save(const CMailData& data)
{
    const platform::db::CAendring aendringsnavn("CSmtpSettingsTabel::Save", platform::db::kDel);
    if (platform::text::Length(data.kodeord) > kMaxKodeord)
        return false;
    const auto sealed = seglettekst::Seal(data.kodeord);
    if (!sealed)
        return false;

    // The table holds one row: another that an older copy left goes, the first read kept
    // (a table still to be made at its first use holds none).
    if (m_database->GetDatabase().TableExists(GetTableName()))
    {
        const CStilleSkrivefejl stille;
        if (ExecuteSql(TableSql("delete from %s where rowid > (select min(rowid) from %s)")) != 1)
            return false;
    }
    bool saved = false;
    try
    {
        if (OpenSql(TableSql("select * from %s"), false) == 1)
        {
            std::string segl = *sealed;
            if (HasRows())
            {
                Recordset().Edit();
                // A password left as stored keeps its seal: a store of the other values
                // changes no more than they.
                const std::string gemt = Recordset().GetFieldValue("initsekvens").AsText();
                if (const auto plain = seglettekst::Open(gemt); plain && *plain == data.kodeord)
                    segl = gemt;
            }
            else
                Recordset().AddNew();
            WriteRow(data, segl);
            Recordset().Update();
            saved = true;
        }
    }
    catch (const CDaoException&)
    {
        saved = false;
    }
    Close();
    return saved;
}

void CSmtpSettingsTabel::ReadRow(CMailData& data)
{
    CTabelRecordset& rs = Recordset();
    tabelkolonner::Read(data, rs, kSpan);
    // Ports above 32767 are stored as their 16-bit pattern and read back unsigned.
    data.hostport = static_cast<std::uint16_t>(rs.GetFieldValue("hostport").AsLong());
    const std::string stored = rs.GetFieldValue("initsekvens").AsText();
    // A password that cannot be unsealed (another installation's key) reads as empty,
    // so the user is asked to type it again rather than a wrong one being sent.
    const auto plain = seglettekst::Open(stored);
    data.kodeord = plain ? *plain : std::string();
}

void CSmtpSettingsTabel::WriteRow(const CMailData& data, const std::string& sealed)
{
    CTabelRecordset& rs = Recordset();
    tabelkolonner::Write(data, rs, kSpan);
    rs.SetFieldValue("hostport", static_cast<long>(static_cast<std::int16_t>(data.hostport)));
    rs.SetFieldValue("initsekvens", sealed);
}

fletning::Udfald CSmtpSettingsTabel::GemIndstillinger(fletning::Laest<CMailData>& laest,
                                                      CMailData& data)
{
    // Under the dialog's look: the row is merged field by field (GemFlettet), and a field
    // both changed, or a second row another workstation wrote after the look, refuses it.
    const platform::db::CAendring aendringsnavn("CSmtpSettingsTabel::GemIndstillinger",
                                                laest.blik);
    // The server's values only work together; the sender, the copy and the choice of
    // server or mail program stand alone.
    static const std::vector<fletning::Gruppe<M>> kGrupper = {
        {"Mailserver, port, brugernavn, kodeord og ukrypteret login",
         {&M::hostaddress, &M::hostport, &M::brugernavn, &M::kodeord, &M::tilladUkrypteret},
         nullptr,
         {"hostaddress", "hostport", "brugernavn", "initsekvens", "tilladUkrypteret"}},
        {nullptr, {&M::bruges}, "Afsendelse via SMTP-server", {"bruges"}},
        {nullptr, {&M::frommail}, "Mail-adresse der sendes fra", {"frommail"}},
        {nullptr, {&M::bcc}, "Bcc-adresse", {"bcc"}}};
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    std::string modstrid;
    M gemt = data;
    const fletning::Udfald udfald = fletning::GemFlettet<M>(
        m_database->GetDatabase(), GetTableName(), laest.blik, laest.raekke, gemt, kGrupper,
        [&](M& nu) {
            bool fejlet = false;
            (void)tabelrows::ReadFirst(*this, TableSql("select * from %s"), {},
                                       [&] { ReadRow(nu); }, false, &fejlet);
            return !fejlet;
        },
        // Only the groups the user changed differ from what is stored now: the commit
        // refuses the same as the merge.
        [&](const M& ny) { return Save(ny); },
        modstrid);
    switch (udfald)
    {
    case fletning::Udfald::Gemt:
        data = laest.raekke = gemt;
        break;
    case fletning::Udfald::Modstrid:
        platform::ui::Warning(fletning::ModstridTekst(modstrid));
        data = laest.raekke = gemt;
        break;
    case fletning::Udfald::Fejlet:
        // A password that cannot be sealed (no key file) or a refused row.
        platform::ui::Error(skrivning.Tekst(
            "Mail-indstillingerne kunne ikke gemmes. Kontroller at kodeordet højst har 74 tegn, "
            "og at filen secret.key i programmappen kan læses og skrives."));
        break;
    }
    return udfald;
}
