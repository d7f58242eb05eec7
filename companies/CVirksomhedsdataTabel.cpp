#include "companies/CVirksomhedsdataTabel.h"

#include "data/Blik.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "data/TabelKolonner.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

using platform::db::CDaoException;
using platform::db::CVariant;
namespace db = platform::db;

namespace
{

using F = CFirmaData;
using Kolonne = tabelkolonner::Kolonne<F>;

constexpr Kolonne Tekst(const char* navn, long size, std::string F::*member)
{
    return {{navn, db::dbText, size, db::dbVariableField}, member};
}

constexpr Kolonne Flag(const char* navn, bool F::*member)
{
    return {{navn, db::dbBoolean, 1, db::dbFixedField}, member};
}

// The columns in creation order. "ejpensionafferie" holds the negation of pensionAfFerie
// and "feriepengeUdbetaler" has a default for older rows: ReadRecord and WriteRecord
// handle the first themselves and complete the second.
const std::array<Kolonne, 32> kKolonner = {{
    Tekst("navn", 50, &F::navn),
    Tekst("adresse1", 50, &F::adresse1),
    Tekst("adresse2", 50, &F::adresse2),
    Tekst("postnr_by", 50, &F::postnr_by),
    Tekst("telefon", 8, &F::telefon),
    Tekst("se_nr", 8, &F::se_nr),
    Tekst("bank", 50, &F::bank),
    Tekst("bank_vej", 50, &F::bank_vej),
    Tekst("bank_by", 50, &F::bank_by),
    Tekst("regnr", 4, &F::regnr),
    Tekst("konto", 10, &F::konto),
    Tekst("feriekundenr", 6, &F::feriekundenr),
    Tekst("underskrift", 70, &F::underskrift),
    Tekst("hts_kundenr", 5, &F::hts_kundenr),
    Tekst("hts_ovkode", 5, &F::hts_ovkode),
    Flag("bankpens", &F::bankpens),
    {{"bankeksport", db::dbInteger, 2, db::dbFixedField}, &F::bankeksport},
    // An older row without the column reads false here, unlike a new record.
    Flag("bankansitegn", &F::bankansitegn),
    Flag("feriekort", &F::feriekort),
    Flag("pbs", &F::pbs),
    Flag("pbsdata", &F::pbsdata),
    Tekst("ds_kode", 5, &F::ds_kode),
    Tekst("da_kode", 5, &F::da_kode),
    Flag("ophoert", &F::ophoert),
    Tekst("cvr_nr", 10, &F::cvr_nr),
    Tekst("mo_kode", 10, &F::mo_kode),
    Tekst("eferiekort_filnavn", 255, &F::eferiekort_filnavn),
    Tekst("feriepengeUdbetaler", 10, &F::feriepengeUdbetaler),
    {{"ejpensionafferie", db::dbBoolean, 1, db::dbFixedField}, {}},
    Tekst("feriebetalingslinje", 100, &F::feriebetalingslinje),
    Tekst("mailadr", 255, &F::mailadr),
    Flag("visaltidtimer", &F::visaltidtimer),
}};
constexpr std::span<const Kolonne> kSpan(kKolonner);

const CTabelUpgrade::Field& FindKolonne(std::string_view navn)
{
    for (const auto& k : kKolonner)
    {
        if (navn == k.field.name)
        {
            return k.field;
        }
    }
    return kKolonner[0].field;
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
// The unique index over the SE numbers of the companies outside the placeholder number.
constexpr const char* kSeNrIndex = "unik_se_nr";

// Sets on the row being edited the columns in which efter differs from foer, and no other.
void SkrivAendrede(const CFirmaData& foer, const CFirmaData& efter, CTabelRecordset& rs)
{
    for (const Kolonne& kolonne : kKolonner)
    {
        const std::span<const Kolonne> en(&kolonne, 1);
        if (!tabelkolonner::Equal(foer, efter, en))
            tabelkolonner::Write(efter, rs, en);
    }
    if (foer.pensionAfFerie != efter.pensionAfFerie)
        rs.SetFieldValue("ejpensionafferie", CVariant(!efter.pensionAfFerie));
}

} // namespace

CVirksomhedsdataTabel::CVirksomhedsdataTabel(CLoenDatabase* database,
                                             const std::string& gammelUnderskrift)
    : CTabel(database)
{
    const platform::db::CAendring aendringsnavn("CVirksomhedsdataTabel::CVirksomhedsdataTabel", platform::db::kUdenSkaerm);
    const bool underskriftManglede = Upgrade();
    if (underskriftManglede && !gammelUnderskrift.empty())
    {
        // The table has told the user; the companies are then left without the signature.
        (void)ExecuteSql(TableSql("update %s set underskrift = ?"), {CVariant(gammelUnderskrift)});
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
                    m_definition->AddField(n, k.name, k.type, k.size, k.attributes);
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
        tabelkolonner::AddFields(*m_definition, kSpan);
        CreateSeNrIndex(*m_definition);
        m_definition->AppendTableDef();
    }
    catch (const std::exception&)
    {
        platform::ui::Message("Couldn't create fields in new table!");
        return -1;
    }
    return 1;
}

void CVirksomhedsdataTabel::CreateSeNrIndex(CTabelDefinition& definition)
{
    // Two companies under one number would share every employee, run and file: a change
    // that gives a company a number checks it is free, and the engine holds to it too. New
    // companies share the placeholder number until they get their own.
    definition.BeginIndex(kSeNrIndex, 1, false, true, false, true, false, false);
    definition.AddIndexField("se_nr", false);
    definition.SetIndexCondition(std::string("se_nr <> '") + kPlaceholderSeNr + "'");
    definition.CreateIndex();
}

void CVirksomhedsdataTabel::AddUniqueSeNrIndex()
{
    const platform::db::CAendring aendringsnavn("CVirksomhedsdataTabel::AddUniqueSeNrIndex", platform::db::kUdenSkaerm);
    CTabelCloser closer(*this);
    if (OpenTableDef() == -1 || GetDefinition()->HasIndex(kSeNrIndex))
        return;
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        CreateSeNrIndex(*GetDefinition());
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
        // Two companies under one number in an older file (the engine refuses the index),
        // or another workstation holding the write lock: the table is used as it is, and
        // the program's own check keeps new numbers apart until the next start tries again.
    }
}

void CVirksomhedsdataTabel::ReadRecord(CFirmaData& f, CTabelRecordset& rs)
{
    tabelkolonner::Read(f, rs, kSpan);
    if (rs.GetFieldValue("feriepengeUdbetaler").IsNull())
    {
        f.feriepengeUdbetaler = f.feriekort ? "egen" : kFerieKontoCvr;
    }
    const CVariant ejPension = rs.GetFieldValue("ejpensionafferie");
    f.pensionAfFerie = ejPension.IsNull() || ejPension.AsLong() == 0;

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
    tabelkolonner::Write(f, rs, kSpan);
    rs.SetFieldValue("ejpensionafferie", CVariant(!f.pensionAfFerie));
}

bool CVirksomhedsdataTabel::ReadBySeNr(const std::string& seNr, CFirmaData* firma,
                                       VistFirma* vist)
{
    return ReadFirma(seNr, {}, firma, nullptr, vist);
}

bool CVirksomhedsdataTabel::ReadFirma(const std::string& seNr, const std::string& navn,
                                     CFirmaData* firma, bool* failed, VistFirma* vist)
{
    // The row id comes from the same read as the fields: the identity of the row shown.
    const auto read = [&] {
        ReadRecord(*firma, Recordset());
        if (vist != nullptr)
            vist->id = Recordset().GetFieldValue(0).AsLong();
    };
    // The look first, then the fields from the same snapshot: a change committed after the
    // look counts against what was read.
    const platform::db::CReadTransaction laesning(m_database->GetDatabase());
    platform::db::Stand blik = blik::Laes(m_database->GetDatabase());
    const bool fundet =
        seNr == kPlaceholderSeNr && !navn.empty()
            ? tabelrows::ReadFirst(*this,
                                   TableSql("select rowid, * from %s where se_nr = ? and "
                                            "navn = ?"),
                                   {CVariant(seNr), CVariant(navn)}, read, true, failed)
            : tabelrows::ReadFirst(*this, TableSql("select rowid, * from %s where se_nr = ?"),
                                   {CVariant(seNr)}, read, true, failed);
    if (fundet && vist != nullptr)
        *vist = {vist->id, firma->se_nr, firma->navn, std::move(blik)};
    return fundet;
}

bool CVirksomhedsdataTabel::ReadVist(const VistFirma& vist, CFirmaData* firma, bool* failed)
{
    CFirmaData raekke;
    if (!tabelrows::ReadFirst(*this, TableSql("select rowid, * from %s where rowid = ?"),
                              {CVariant(vist.id)}, [&] { ReadRecord(raekke, Recordset()); },
                              true, failed)
        || !vist.Er(raekke))
        return false;
    *firma = raekke;
    return true;
}

Laeseudfald CVirksomhedsdataTabel::SeNrBrugt(const std::string& seNr, bool warn)
{
    const Laeseudfald udfald =
        Laes(TableSql("select se_nr from %s where se_nr = ?"), {CVariant(seNr)}, warn)
            .Foerste([](CTabelRecordset&) {});
    if (udfald == Laeseudfald::Laesefejl && warn)
        laesefejl::Meld(m_database->GetDatabase(), GetTableName());
    return udfald;
}

int CVirksomhedsdataTabel::Write(const CFirmaData& firma, bool addNew)
{
    const platform::db::CAendring aendringsnavn("CVirksomhedsdataTabel::Write", platform::db::kDel);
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

Raekkeudfald CVirksomhedsdataTabel::GemAendring(const VistFirma& vist,
                                                const std::function<bool(CFirmaData&)>& aendr,
                                                const std::string& fejl, CFirmaData* firma)
{
    const platform::db::CAendring aendringsnavn("CVirksomhedsdataTabel::GemAendring", platform::db::kDel);
    const laesefejl::CFejlTaeller laesefejl(m_database->GetDatabase());
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    CFirmaData raekke;
    try
    {
        // The row is read under the write lock and only the columns the change altered are
        // written: what another workstation stored since the screen read the company, or
        // stores while this change is made, is neither lost nor written back as it was.
        platform::db::CTransaction transaction(m_database->GetDatabase());
        {
            CTabelCloser closer(*this);
            // By the row the screen read, never by its number alone: another workstation
            // may have given that number to another company since.
            if (OpenSql(TableSql("select * from %s where rowid = ?"), {CVariant(vist.id)}) == -1)
                // The table has told why it could not be read.
                return Raekkeudfald::Fejlet;
            // A company deleted meanwhile keeps nothing, and its screen is told so.
            if (!HasRows())
                return laesefejl.Fejlet() ? Raekkeudfald::Fejlet : Raekkeudfald::Borte;
            ReadRecord(raekke, Recordset());
            // Renumbered meanwhile, the row is no longer the company the screen shows.
            if (!vist.Er(raekke))
                return Raekkeudfald::Borte;
            const CFirmaData foer = raekke;
            if (!aendr(raekke))
            {
                if (firma != nullptr)
                    *firma = raekke;
                return Raekkeudfald::Gjort;
            }
            Recordset().Edit();
            SkrivAendrede(foer, raekke, Recordset());
            Recordset().Update();
        }
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
        platform::ui::Warning(skrivning.Tekst(fejl));
        return Raekkeudfald::Fejlet;
    }
    if (firma != nullptr)
        *firma = raekke;
    return Raekkeudfald::Gjort;
}

FirmaGemning CVirksomhedsdataTabel::GemRettet(VistFirma& vist, CFirmaData& laest,
                                              const std::function<void(CFirmaData&)>& ret,
                                              const FirmaGemTekster& tekster)
{
    const platform::db::CAendring aendringsnavn("CVirksomhedsdataTabel::GemRettet", platform::db::kDel);
    CFirmaData rettet = laest;
    ret(rettet);
    std::vector<fletning::Modstrid> modstrider;
    CFirmaData nu;
    platform::db::Stand efter;
    const Raekkeudfald udfald = GemAendring(
        vist,
        [&](CFirmaData& raekke) {
            // A field is another workstation's only when it changed that field after the
            // screen's look; the commit refuses the same, so the merge writes nothing it would.
            platform::db::CDaoDatabase& db = m_database->GetDatabase();
            const std::vector<std::string> andre =
                platform::db::AndreFelter(db, vist.stand, GetTableName(), vist.id);
            const fletning::Resultat<CFirmaData> flettet =
                fletning::Flet<F>(laest, rettet, raekke, Grupper(), andre);
            // Read under the write lock: no other program's row is newer than raekke.
            efter = blik::Laes(db);
            if (!flettet.modstrid.empty())
            {
                // Each group both changed, by its label with both values.
                modstrider = fletning::Modstrider<F>(laest, rettet, raekke, Grupper(), andre);
                return false;
            }
            bool aendret = false;
            for (const auto& gruppe : Grupper())
                aendret = aendret || !fletning::Ens(flettet.raekke, raekke, gruppe);
            raekke = flettet.raekke;
            return aendret;
        },
        tekster.fejl, &nu);
    switch (udfald)
    {
    case Raekkeudfald::Gjort: break;
    case Raekkeudfald::Borte:
        platform::ui::Warning(std::string(kVaek)
                              + (tekster.vaek.empty() ? "" : " " + tekster.vaek));
        return FirmaGemning::Borte;
    case Raekkeudfald::Fejlet: return FirmaGemning::Fejlet;
    }
    laest = nu;
    vist.stand = std::move(efter);
    if (modstrider.empty())
        return FirmaGemning::Gemt;
    platform::ui::Warning(fletning::BevaretTekst(modstrider, tekster.derefter));
    return FirmaGemning::Afvist;
}

Raekkeudfald CVirksomhedsdataTabel::Raekke(FirmaGemning gemning)
{
    switch (gemning)
    {
    case FirmaGemning::Gemt: return Raekkeudfald::Gjort;
    case FirmaGemning::Borte: return Raekkeudfald::Borte;
    case FirmaGemning::Afvist:
    case FirmaGemning::Fejlet: break;
    }
    return Raekkeudfald::Fejlet;
}

const std::vector<fletning::Gruppe<CFirmaData>>& CVirksomhedsdataTabel::Grupper()
{
    // An account, an address, the pension export's customer number and the holiday scheme
    // each only make sense whole: parts from two workstations would name an account or an
    // address nobody typed.
    // A lone field is named by the label of the screen that stores it.
    static const std::pair<const char*, const char*> kFeltnavne[] = {
        {"navn", "Navn"},
        {"telefon", "Telefon"},
        {"se_nr", "SE-nr"},
        {"cvr_nr", "CVR-nr"},
        {"ds_kode", "Danmarks Statistiks arbejdsstedskode"},
        {"da_kode", "Dansk Arbejdsgiverforenings foreningskode"},
        {"mo_kode", "DA medlemsorganisationskode (MO-kode)"},
        {"pbs", "Løn overføres via Nets"},
        {"pbsdata", "Virksomheden er Nets dataleverandør"},
        {"visaltidtimer", "Vis altid opsummerede timer på lønafregningen"},
        {"eferiekort_filnavn", "Filnavn"},
        {"feriebetalingslinje", "Betalingslinje"},
        {"mailadr", "Mail-adresse / info-felt"},
    };
    static const std::vector<fletning::Gruppe<F>> kGrupper = [] {
        auto grupper = fletning::Grupper<F>(
            kSpan,
            {{"Bankens navn, adresse, reg.nr. og kontonummer",
              {&F::bank, &F::bank_vej, &F::bank_by, &F::regnr, &F::konto}},
             {"Virksomhedens adresse og postnr./by", {&F::adresse1, &F::adresse2, &F::postnr_by}},
             {"HTS-kundenummer og overførselskode", {&F::hts_kundenr, &F::hts_ovkode}},
             {"Ferieordningen og feriekortet", {&F::feriepengeUdbetaler, &F::feriekort}}},
            kFeltnavne);
        // Stored negated, in a column of its own.
        grupper.push_back({nullptr,
                           {&F::pensionAfFerie},
                           "Beregn pension af feriepenge",
                           {"ejpensionafferie"}});
        return grupper;
    }();
    return kGrupper;
}

CVirksomhedsdataTabel::Flettet CVirksomhedsdataTabel::FletFelter(
    const CFirmaData& laest, const CFirmaData& vist, const CFirmaData& rettet,
    const CFirmaData& nu, const std::vector<std::string>& andres)
{
    Flettet ud{nu, {}};
    for (const fletning::Gruppe<F>& gruppe : Grupper())
    {
        const bool bruger = !fletning::Ens(rettet, vist, gruppe);
        const bool gemt = !fletning::Ens(nu, laest, gruppe);
        if (bruger && gemt && !fletning::Ens(rettet, nu, gruppe)
            && fletning::AndresGruppe(gruppe, std::span<const std::string>(andres)))
            ud.modstrider.push_back(fletning::Beskriv(gruppe, rettet, nu));
        else if (bruger || !gemt)
            fletning::Kopier(ud.raekke, rettet, gruppe);
    }
    return ud;
}

bool CVirksomhedsdataTabel::Exists(const std::string& seNr)
{
    return Laes(TableSql(kSelectBySeNr), {CVariant(seNr)}).Foerste([](CTabelRecordset&) {})
           == Laeseudfald::Ok;
}

std::string CVirksomhedsdataTabel::GetVisningsnavn(const std::string& seNr)
{
    CFirmaData firma;
    if (!ReadBySeNr(seNr, &firma))
    {
        return {};
    }
    return numre::FormatSeNr(seNr) + "   " + firma.navn;
}

int CVirksomhedsdataTabel::CountActive()
{
    int count = 0;
    (void)Laes(TableSql("select count(*) from %s where ophoert = 0"))
        .Foerste([&](CTabelRecordset& rs) { count = static_cast<int>(rs.GetFieldValue(0).AsLong()); });
    return count;
}

long CVirksomhedsdataTabel::GetTekstLaengde(std::string_view kolonne)
{
    return tabelkolonner::TekstLaengde(kSpan, kolonne);
}
