#include "data/CMedarbejdereExtraTabel.h"
#include "data/Blik.h"

#include "data/CMedarbejdereTabel.h"
#include "data/CTabelUpgrade.h"
#include "data/Fletning.h"
#include "data/Laesefejl.h"
#include "data/SegletTekst.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::Params;

namespace
{
namespace db = platform::db;

constexpr const char* kSelectCurrent =
    "select * from %s where cpr_nr = ? and se_nr = ? and nyeste = -1";
constexpr const char* kSelectBySlutdato =
    "select * from %s where cpr_nr = ? and se_nr = ? and slutdato = ?";
constexpr const char* kSelectAllBySlutdato =
    "select * from %s where se_nr = ? and slutdato = ?";
constexpr const char* kSelectUdbetaler =
    "select feriepengeUdbetaler from %s where cpr_nr = ? and se_nr = ? and nyeste = -1";

using E = CMedarbejdereExtraData;

// The password columns are the table's own to read and write: an own password is sealed.
const tabelkolonner::Kolonne<E> kKolonner[] = {
    {{"cpr_nr", db::dbText, 10, db::dbVariableField}, &E::cpr_nr},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &E::se_nr},
    {{"nyeste", db::dbBoolean, 1, db::dbVariableField}, &E::nyeste},
    {{"startdato", db::dbDate, 8, db::dbFixedField}, &E::startdato},
    {{"slutdato", db::dbDate, 8, db::dbFixedField}, &E::slutdato},
    {{"dispdato", db::dbDate, 8, db::dbFixedField}, &E::dispdato},
    {{"feriepengeUdbetaler", db::dbText, 10, db::dbVariableField}, &E::feriepengeUdbetaler},
    {{"mailFormat", db::dbInteger, 2, db::dbFixedField}, &E::mailFormat},
    {{"mailKodeord", db::dbText, 50, db::dbVariableField}, {}},
    {{"ingenForholdTimerLoen", db::dbBoolean, 1, db::dbVariableField},
     &E::ingenForholdTimerLoen},
    {{"betalteFerieDage", db::dbDouble, 8, db::dbFixedField}, &E::betalteFerieDage},
    {{"tin", db::dbText, 27, db::dbVariableField}, &E::tin},
    {{"storeBededag", db::dbInteger, 2, db::dbFixedField}, &E::storeBededag},
    {{"stBedGrundlag", db::dbDouble, 8, db::dbFixedField}, &E::stBedGrundlag},
    // An own PDF password, sealed with the installation key; mailKodeord then stays empty.
    {{"mailKodeordSeglet", db::dbText, 255, db::dbVariableField}, {}},
};
constexpr std::span<const tabelkolonner::Kolonne<E>> kSpan(kKolonner);

// The columns later versions appended, in the order of their introduction.
const std::vector<CTabelUpgrade::Group>& UpgradeGroups()
{
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{kKolonner[7].field}},  {{kKolonner[8].field}},
        {{kKolonner[9].field}},  {{kKolonner[10].field}},
        {{kKolonner[11].field}}, {{kKolonner[12].field, kKolonner[13].field}},
        {{kKolonner[14].field}}};
    return groups;
}

/// A password of the user's own choice, not one of the CPR-number rules.
bool IsOwnPassword(const std::string& kodeord)
{
    return !kodeord.empty() && kodeord != "CPRNR" && kodeord != "CPRNR6" && kodeord != "CPRNR4";
}
} // namespace

CMedarbejdereExtraTabel::CMedarbejdereExtraTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CMedarbejdereExtraTabel::~CMedarbejdereExtraTabel() = default;

void CMedarbejdereExtraTabel::Upgrade()
{
    const platform::db::CAendring aendringsnavn("CMedarbejdereExtraTabel::Upgrade", platform::db::kUdenSkaerm);
    CTabelUpgrade upgrade(*this, UpgradeGroups(), {"cpr_nr", "se_nr", "nyeste"});
    if (!upgrade.Plan())
        return;
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        upgrade.Apply();
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
        // Rolled back whole and tried again when the table is next made; until then the
        // table is used with the columns it has.
    }
    Close();
}

int CMedarbejdereExtraTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        CMedarbejdereTabel::CreateIndexes(definition);
    });
}

bool CMedarbejdereExtraTabel::ReadCurrent(const std::string& seNr, const std::string& cprNr,
                                          CMedarbejdereExtraData& record)
{
    record.cpr_nr.clear();
    record.se_nr.clear();
    return ReadBySql(TableSql(kSelectCurrent), {cprNr, seNr}, record);
}

bool CMedarbejdereExtraTabel::ReadBySlutdato(const std::string& seNr, const std::string& cprNr,
                                             const CDateTime& slutdato,
                                             CMedarbejdereExtraData& record)
{
    record.cpr_nr.clear();
    record.se_nr.clear();
    return ReadBySql(TableSql(kSelectBySlutdato), {cprNr, seNr, slutdato}, record);
}

bool CMedarbejdereExtraTabel::ReadAllBySlutdato(
    const std::string& seNr, const CDateTime& slutdato,
    std::unordered_map<std::string, CMedarbejdereExtraData>& rows)
{
    rows.clear();
    // Rows come in the order of a lookup of one employee, so the first of an employee's is
    // the one ReadBySlutdato reads.
    return tabelrows::ReadAll(*this, TableSql(kSelectAllBySlutdato), {seNr, slutdato},
                              [&](CTabelRecordset& rs) {
                                  const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
                                  if (rows.find(cpr) == rows.end())
                                      ReadRow(rows[cpr]);
                              });
}

bool CMedarbejdereExtraTabel::ReadBySql(const std::string& sql, const Params& params,
                                        CMedarbejdereExtraData& record)
{
    return tabelrows::ReadFirst(*this, sql, params, [&] { ReadRow(record); });
}

bool CMedarbejdereExtraTabel::GetFeriepengeUdbetaler(const std::string& seNr,
                                                     const std::string& cprNr,
                                                     std::string& udbetaler)
{
    udbetaler.clear();
    bool failed = false;
    const bool found = tabelrows::ReadFirst(
        *this, TableSql(kSelectUdbetaler), {cprNr, seNr},
        [&] { udbetaler = Recordset().GetFieldValue("feriepengeUdbetaler").AsText(); }, true,
        &failed);
    // No row is no scheme; a row that could not be read is no answer.
    return found || !failed;
}

bool CMedarbejdereExtraTabel::Save(const CMedarbejdereExtraData& record, bool addNew)
{
    if (record.cpr_nr.empty() || record.se_nr.empty())
        return true;
    if (IsOwnPassword(record.mailKodeord) && !seglettekst::Seal(record.mailKodeord))
        return false;
    bool readFailed = false;
    if (tabelrows::Save(*this, addNew, TableSql(kSelectCurrent), {record.cpr_nr, record.se_nr},
                        [&](CTabelRecordset& rs) {
                            WriteRow(record, rs);
                            return true;
                        },
                        {}, &readFailed))
        return true;
    // The row to be written over could not be read: a lost write would otherwise be told
    // without its cause, or the row taken for missing.
    if (readFailed)
        laesefejl::Meld(m_database->GetDatabase(), kTableName);
    return false;
}

namespace
{
// The keys find the row; the own password is read and written by the table itself.
const fletning::Gruppe<E> kKodeord{
    nullptr, {&E::mailKodeord}, "Kodeord på PDF", {"mailKodeord", "mailKodeordSeglet"}};
constexpr const char* kMailFormat = "Lønseddel pr. mail";

// A stored payslip mail format as the employee's page offers it; 0 leaves the choice between
// HTML and plain text to the employee's row.
std::string MailFormatNavn(int format)
{
    switch (format)
    {
    case 0: return "HTML eller ren tekst";
    case 1: return "ren tekst";
    case 2: return "HTML";
    case 3: return "vedhæft PDF";
    case 4: return "vedhæft PDF med kodeord";
    default: return std::to_string(format);
    }
}

std::span<const fletning::Gruppe<E>> Grupper()
{
    static const std::vector<fletning::Gruppe<E>> kGrupper = [] {
        const std::pair<const char*, const char*> navne[] = {
            {"feriepengeUdbetaler", "Feriepenge-ordning"},
            {"mailFormat", kMailFormat},
            {"betalteFerieDage", "Betalte feriedage"},
            {"storeBededag", "Store bededag"},
            {"stBedGrundlag", "Grundlag for store bededag"}};
        return fletning::Uden<E>(fletning::Grupper<E>(kSpan, {kKodeord}, navne),
                                 {&E::cpr_nr, &E::se_nr, &E::nyeste});
    }();
    return kGrupper;
}
} // namespace

CMedarbejdereExtraData CMedarbejdereExtraTabel::LagtOver(const E& laest, const E& rettet,
                                                         const E& nu)
{
    return fletning::Flet<E>(laest, rettet, nu, Grupper(), {}).raekke;
}

std::vector<fletning::Modstrid> CMedarbejdereExtraTabel::Modstrider(const E& laest,
                                                                    const E& rettet, const E& nu)
{
    std::vector<fletning::Modstrid> modstrider =
        fletning::Modstrider<E>(laest, laest, rettet, nu, Grupper());
    for (fletning::Modstrid& modstrid : modstrider)
        if (modstrid.navn == fletning::Navn(kKodeord))
            modstrid.skrevet = modstrid.gemt = "(skjult)";
        else if (modstrid.etiket == kMailFormat)
        {
            // The choice as the user chose it, not its stored number.
            modstrid.skrevet = MailFormatNavn(rettet.mailFormat);
            modstrid.gemt = MailFormatNavn(nu.mailFormat);
        }
    return modstrider;
}

bool CMedarbejdereExtraTabel::GemRettet(const CMedarbejdereExtraData& laest,
                                        CMedarbejdereExtraData& rettet, std::string& modstrid)
{
    const std::span<const fletning::Gruppe<E>> grupper = Grupper();
    const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
    CMedarbejdereExtraData nu;
    std::int64_t id = 0;
    if (!tabelrows::ReadFirst(*this, TableSql(kSelectCurrent), {rettet.cpr_nr, rettet.se_nr},
                              [&] {
                                  ReadRow(nu);
                                  id = Recordset().GetRowId();
                              }))
        return !fejl.Fejlet() && Save(rettet, false);
    // A field both changed is refused only when another workstation changed its column after
    // the look of the change storing it; this workstation's own stores since never refuse it.
    const fletning::Resultat<E> flettet = fletning::Flet<E>(
        laest, rettet, nu, grupper,
        platform::db::AndreFelter(m_database->GetDatabase(), blik::Aendringens(), GetTableName(),
                                  id));
    if (!flettet.modstrid.empty())
    {
        modstrid = flettet.modstrid;
        return false;
    }
    CMedarbejdereExtraData ny = rettet;
    for (const fletning::Gruppe<E>& gruppe : grupper)
        fletning::Kopier(ny, flettet.raekke, gruppe);
    if (!Save(ny, false))
        return false;
    rettet = std::move(ny);
    return true;
}

void CMedarbejdereExtraTabel::ReadRow(CMedarbejdereExtraData& record)
{
    const CTabelRecordset& rs = Recordset();
    tabelkolonner::Read(record, rs, kSpan);
    record.betalteFerieDage = m_beloebFormat.Rounded(record.betalteFerieDage);
    record.stBedGrundlag = m_beloebFormat.Rounded(record.stBedGrundlag);
    record.mailKodeord = rs.GetFieldValue("mailKodeord").AsText();
    const std::string sealed = rs.GetFieldValue("mailKodeordSeglet").AsText();
    if (!sealed.empty())
    {
        // Another installation's key cannot open it: the password must be typed again.
        const auto plain = seglettekst::Open(sealed);
        record.mailKodeord = plain ? *plain : std::string();
    }
}

void CMedarbejdereExtraTabel::WriteRow(const CMedarbejdereExtraData& record,
                                       CTabelRecordset& rs)
{
    tabelkolonner::Write(record, rs, kSpan);
    if (IsOwnPassword(record.mailKodeord))
    {
        const auto sealed = seglettekst::Seal(record.mailKodeord);
        rs.SetFieldValue("mailKodeord", std::string());
        rs.SetFieldValue("mailKodeordSeglet", sealed ? *sealed : std::string());
    }
    else
    {
        rs.SetFieldValue("mailKodeord", record.mailKodeord);
        rs.SetFieldValue("mailKodeordSeglet", std::string());
    }
}
