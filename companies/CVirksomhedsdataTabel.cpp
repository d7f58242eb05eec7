#include "companies/CVirksomhedsdataTabel.h"

#include "data/CVaerktoej.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <array>
#include <new>
#include <vector>

using platform::db::CDaoException;
using platform::db::CVariant;
namespace db = platform::db;

namespace
{

struct Kolonne
{
    const char* navn;
    short type;
    long size;
    long attributes;
};

constexpr Kolonne Tekst(const char* navn, long size)
{
    return {navn, db::dbText, size, db::dbVariableField};
}

constexpr Kolonne Flag(const char* navn)
{
    return {navn, db::dbBoolean, 1, db::dbFixedField};
}

// The columns in creation order.
constexpr std::array<Kolonne, 32> kKolonner = {{
    Tekst("navn", 50),
    Tekst("adresse1", 50),
    Tekst("adresse2", 50),
    Tekst("postnr_by", 50),
    Tekst("telefon", 8),
    Tekst("se_nr", 8),
    Tekst("bank", 50),
    Tekst("bank_vej", 50),
    Tekst("bank_by", 50),
    Tekst("regnr", 4),
    Tekst("konto", 10),
    Tekst("feriekundenr", 6),
    Tekst("underskrift", 70),
    Tekst("hts_kundenr", 5),
    Tekst("hts_ovkode", 5),
    Flag("bankpens"),
    {"bankeksport", db::dbInteger, 2, db::dbFixedField},
    Flag("bankansitegn"),
    Flag("feriekort"),
    Flag("pbs"),
    Flag("pbsdata"),
    Tekst("ds_kode", 5),
    Tekst("da_kode", 5),
    Flag("ophoert"),
    Tekst("cvr_nr", 10),
    Tekst("mo_kode", 10),
    Tekst("eferiekort_filnavn", 255),
    Tekst("feriepengeUdbetaler", 10),
    Flag("ejpensionafferie"),
    Tekst("feriebetalingslinje", 100),
    Tekst("mailadr", 255),
    Flag("visaltidtimer"),
}};

const Kolonne& FindKolonne(std::string_view navn)
{
    for (const auto& k : kKolonner)
    {
        if (navn == k.navn)
        {
            return k;
        }
    }
    return kKolonner[0];
}

// Columns of later versions: when the probe column is missing, the group is added.
struct Opgradering
{
    const char* probe;
    std::vector<const char*> kolonner;
};

const std::vector<Opgradering>& Opgraderinger()
{
    static const std::vector<Opgradering> kListe = {
        {"underskrift", {"underskrift"}},
        {"hts_kundenr", {"hts_kundenr", "hts_ovkode"}},
        {"bankpens", {"bankpens", "bankeksport", "bankansitegn"}},
        {"feriekort", {"feriekort"}},
        {"pbs", {"pbs"}},
        {"pbsdata", {"pbsdata"}},
        {"ds_kode", {"ds_kode", "da_kode"}},
        {"ophoert", {"ophoert"}},
        {"cvr_nr", {"cvr_nr", "mo_kode", "eferiekort_filnavn"}},
        {"feriepengeUdbetaler", {"feriepengeUdbetaler"}},
        {"ejpensionafferie", {"ejpensionafferie", "feriebetalingslinje", "mailadr"}},
        {"visaltidtimer", {"visaltidtimer"}},
    };
    return kListe;
}

constexpr const char* kSelectBySeNr = "select * from %s where se_nr = ?";

} // namespace

CVirksomhedsdataTabel::CVirksomhedsdataTabel(CLoenDatabase* database,
                                             const std::string& gammelUnderskrift)
    : CTabel(database)
{
    const bool underskriftManglede = Upgrade();
    if (underskriftManglede && !gammelUnderskrift.empty())
    {
        ExecuteSql(TableSql("update %s set underskrift = ?"), {CVariant(gammelUnderskrift)});
    }
}

CVirksomhedsdataTabel::~CVirksomhedsdataTabel() = default;

std::string CVirksomhedsdataTabel::GetTableName() const
{
    return "Virksomhedsdata";
}

bool CVirksomhedsdataTabel::Upgrade()
{
    bool underskriftManglede = false;
    if (OpenTableDef() != 1)
    {
        Close();
        return false;
    }
    int n = -1;
    try
    {
        n = m_definition->GetTableDef()->GetFieldCount();
    }
    catch (const CDaoException&)
    {
        n = -1;
    }
    if (n > 0)
    {
        for (const auto& gruppe : Opgraderinger())
        {
            if (FieldExists(gruppe.probe))
            {
                continue;
            }
            if (std::string_view(gruppe.probe) == "underskrift")
            {
                underskriftManglede = true;
            }
            try
            {
                for (const char* navn : gruppe.kolonner)
                {
                    const auto& k = FindKolonne(navn);
                    m_definition->AddField(n, k.navn, k.type, k.size, k.attributes);
                    ++n;
                }
            }
            catch (const CDaoException&)
            {
                // A column that could not be added stays missing; the next group goes on.
            }
            catch (const std::bad_alloc&)
            {
            }
        }
    }
    Close();
    return underskriftManglede;
}

int CVirksomhedsdataTabel::CreateTable()
{
    if (CTabel::CreateTable() == -1)
    {
        return -1;
    }
    try
    {
        int ordinal = 0;
        for (const auto& k : kKolonner)
        {
            m_definition->AddField(ordinal++, k.navn, k.type, k.size, k.attributes);
        }
        m_definition->AppendTableDef();
    }
    catch (const std::exception&)
    {
        platform::ui::Message("Couldn't create fields in new table!");
        return -1;
    }
    return 1;
}

void CVirksomhedsdataTabel::ReadRecord(CFirmaData& f, CTabelRecordset& rs)
{
    const auto tekst = [&rs](const char* navn) {
        const CVariant v = rs.GetFieldValue(navn);
        return v.IsNull() ? std::string() : v.AsText();
    };
    const auto flag = [&rs](const char* navn) {
        const CVariant v = rs.GetFieldValue(navn);
        return !v.IsNull() && v.AsLong() != 0;
    };

    f.navn = tekst("navn");
    f.adresse1 = tekst("adresse1");
    f.adresse2 = tekst("adresse2");
    f.postnr_by = tekst("postnr_by");
    f.telefon = tekst("telefon");
    f.se_nr = tekst("se_nr");
    f.bank = tekst("bank");
    f.bank_vej = tekst("bank_vej");
    f.bank_by = tekst("bank_by");
    f.regnr = tekst("regnr");
    f.konto = tekst("konto");
    f.feriekundenr = tekst("feriekundenr");
    f.underskrift = tekst("underskrift");
    f.hts_kundenr = tekst("hts_kundenr");
    f.hts_ovkode = tekst("hts_ovkode");
    f.bankpens = flag("bankpens");
    const CVariant eksport = rs.GetFieldValue("bankeksport");
    f.bankeksport = eksport.IsNull() ? 0 : static_cast<std::int32_t>(eksport.AsLong());
    // An older row without the column reads false here, unlike a new record.
    f.bankansitegn = flag("bankansitegn");
    f.feriekort = flag("feriekort");
    f.pbs = flag("pbs");
    f.pbsdata = flag("pbsdata");
    f.ds_kode = tekst("ds_kode");
    f.da_kode = tekst("da_kode");
    f.ophoert = flag("ophoert");
    const CVariant cvr = rs.GetFieldValue("cvr_nr");
    f.cvr_nr = cvr.IsNull() ? f.se_nr : cvr.AsText();
    f.mo_kode = tekst("mo_kode");
    f.eferiekort_filnavn = tekst("eferiekort_filnavn");
    const CVariant udbetaler = rs.GetFieldValue("feriepengeUdbetaler");
    if (udbetaler.IsNull())
    {
        f.feriepengeUdbetaler = f.feriekort ? "egen" : kFerieKontoCvr;
    }
    else
    {
        f.feriepengeUdbetaler = udbetaler.AsText();
    }
    const CVariant ejPension = rs.GetFieldValue("ejpensionafferie");
    f.pensionAfFerie = ejPension.IsNull() || ejPension.AsLong() == 0;
    f.feriebetalingslinje = tekst("feriebetalingslinje");
    f.mailadr = tekst("mailadr");
    f.visaltidtimer = flag("visaltidtimer");

    // A holiday fund or own holiday cards means the company does not pay to FerieKonto.
    if (!f.feriekort && !f.feriepengeUdbetaler.empty()
        && f.feriepengeUdbetaler != kFerieKontoCvr)
    {
        f.feriekort = true;
    }
    if (f.cvr_nr.empty())
    {
        f.cvr_nr = f.se_nr;
    }
}

void CVirksomhedsdataTabel::WriteRecord(const CFirmaData& f, CTabelRecordset& rs)
{
    rs.SetFieldValue("navn", CVariant(f.navn));
    rs.SetFieldValue("adresse1", CVariant(f.adresse1));
    rs.SetFieldValue("adresse2", CVariant(f.adresse2));
    rs.SetFieldValue("postnr_by", CVariant(f.postnr_by));
    rs.SetFieldValue("telefon", CVariant(f.telefon));
    rs.SetFieldValue("se_nr", CVariant(f.se_nr));
    rs.SetFieldValue("bank", CVariant(f.bank));
    rs.SetFieldValue("bank_vej", CVariant(f.bank_vej));
    rs.SetFieldValue("bank_by", CVariant(f.bank_by));
    rs.SetFieldValue("regnr", CVariant(f.regnr));
    rs.SetFieldValue("konto", CVariant(f.konto));
    rs.SetFieldValue("feriekundenr", CVariant(f.feriekundenr));
    rs.SetFieldValue("underskrift", CVariant(f.underskrift));
    rs.SetFieldValue("hts_kundenr", CVariant(f.hts_kundenr));
    rs.SetFieldValue("hts_ovkode", CVariant(f.hts_ovkode));
    rs.SetFieldValue("bankpens", CVariant(f.bankpens));
    rs.SetFieldValue("bankeksport", CVariant(static_cast<int>(f.bankeksport)));
    rs.SetFieldValue("bankansitegn", CVariant(f.bankansitegn));
    rs.SetFieldValue("feriekort", CVariant(f.feriekort));
    rs.SetFieldValue("pbs", CVariant(f.pbs));
    rs.SetFieldValue("pbsdata", CVariant(f.pbsdata));
    rs.SetFieldValue("ds_kode", CVariant(f.ds_kode));
    rs.SetFieldValue("da_kode", CVariant(f.da_kode));
    rs.SetFieldValue("ophoert", CVariant(f.ophoert));
    rs.SetFieldValue("cvr_nr", CVariant(f.cvr_nr));
    rs.SetFieldValue("mo_kode", CVariant(f.mo_kode));
    rs.SetFieldValue("eferiekort_filnavn", CVariant(f.eferiekort_filnavn));
    rs.SetFieldValue("feriepengeUdbetaler", CVariant(f.feriepengeUdbetaler));
    rs.SetFieldValue("ejpensionafferie", CVariant(!f.pensionAfFerie));
    rs.SetFieldValue("feriebetalingslinje", CVariant(f.feriebetalingslinje));
    rs.SetFieldValue("mailadr", CVariant(f.mailadr));
    rs.SetFieldValue("visaltidtimer", CVariant(f.visaltidtimer));
}

bool CVirksomhedsdataTabel::ReadBySeNr(const std::string& seNr, CFirmaData* firma)
{
    if (OpenSql(TableSql(kSelectBySeNr), {CVariant(seNr)}, true) != 1)
    {
        platform::ui::Warning(platform::text::Format(
            "Tabellen %s er låst eller den søgte record findes ikke!", GetTableName().c_str()));
        return false;
    }
    bool found = false;
    try
    {
        if (HasRows())
        {
            ReadRecord(*firma, Recordset());
            found = true;
        }
    }
    catch (const CDaoException&)
    {
        found = false;
    }
    Close();
    return found;
}

int CVirksomhedsdataTabel::Write(const CFirmaData& firma, bool addNew)
{
    int result = 0;
    try
    {
        if (addNew)
        {
            if (OpenTable() == 1)
            {
                Recordset().AddNew();
                WriteRecord(firma, Recordset());
                Recordset().Update();
                result = 1;
            }
        }
        else
        {
            // Several new companies share the placeholder number; their names tell them
            // apart, so that only this company's row is written.
            const bool placeholder = firma.se_nr == kPlaceholderSeNr;
            const int open =
                placeholder
                    ? OpenSql(TableSql("select * from %s where se_nr = ? and navn = ?"),
                              {CVariant(firma.se_nr), CVariant(firma.navn)}, true)
                    : OpenSql(TableSql(kSelectBySeNr), {CVariant(firma.se_nr)}, true);
            if (open == 1)
            {
                Recordset().Edit();
            }
            else
            {
                m_definition->OpenTableDef(GetTableName());
                m_definition->OpenRecordset();
                m_openedBySql = false;
                Recordset().AddNew();
            }
            WriteRecord(firma, Recordset());
            Recordset().Update();
            result = 1;
        }
    }
    catch (const CDaoException&)
    {
        result = 0;
    }
    Close();
    return result;
}

bool CVirksomhedsdataTabel::Exists(const std::string& seNr)
{
    if (OpenSql(TableSql(kSelectBySeNr), {CVariant(seNr)}, true) != 1)
    {
        return false;
    }
    const bool found = HasRows();
    Close();
    return found;
}

std::string CVirksomhedsdataTabel::GetVisningsnavn(const std::string& seNr)
{
    CFirmaData firma;
    if (!ReadBySeNr(seNr, &firma))
    {
        return {};
    }
    return CVaerktoej::FormatSeNr(seNr) + "   " + firma.navn;
}

int CVirksomhedsdataTabel::CountActive()
{
    int count = 0;
    try
    {
        if (OpenSql(TableSql("select count(*) from %s where ophoert = 0"), true) == 1)
        {
            if (HasRows())
            {
                count = static_cast<int>(Recordset().GetFieldValue(0).AsLong());
            }
        }
    }
    catch (const std::exception&)
    {
        count = 0;
    }
    Close();
    return count;
}

long CVirksomhedsdataTabel::GetTekstLaengde(std::string_view kolonne)
{
    for (const auto& k : kKolonner)
        if (kolonne == k.navn)
            return k.type == db::dbText ? k.size : 0;
    return 0;
}
