/*
 * Collects the employees and their holiday movements for a period and hands them to the XML
 * writer. Saml runs a collection inside a frame that counts read failures per employee:
 * NaesteMedarbejder starts the next one, and Udeladt, called after the reads, leaves out an
 * employee whose reads failed. Earnings come from pay rows and write-downs from the ledger, both
 * gathered in m_liste. A main query that fails sets m_laesefejl and stops the file, whereas a
 * failure for one employee only removes that employee.
 */
#include "holiday/CEFeriekortFil.h"

#include "holiday/CEFeriekortMaanedXml.h"
#include "holiday/CFerieVaerktoej.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/SHFritvalgSaldi.h"

#include "employees/CTFCache.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/TabelRows.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <random>

using platform::CDateTime;
using platform::db::CDaoException;

namespace
{
// The upper limit is exclusive, so the caller passes the day after the last date.
constexpr const char* kLedgerRows =
    "select * from %s where se_nr = ? and tid >= ? and tid < ? order by cpr_nr, id";

// An OLE date of 0 stands for a date that is not filled in.
bool IsSet(const CDateTime& d)
{
    return d.GetOleDate() != 0.0;
}

// An employee without an employee number is listed under the CPR number instead.
CEFeriekortLoenmodtager NewEntry(const CMedarbejderData& m)
{
    CEFeriekortLoenmodtager l;
    l.navn = m.navn;
    l.medarbejdernummer = m.medarbnr.empty() ? m.cpr_nr : m.medarbnr;
    l.cpr_nr = m.cpr_nr;
    l.ansatdato = m.ansatdato;
    l.ophoerdato = m.ophoerdato;
    return l;
}
} // namespace

EFeriekortKilder EFeriekortKilder::Standard()
{
    // The engine is shared by pointer because std::function copies its callable: copies of the
    // sources then draw from one sequence instead of repeating each other's numbers.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return {[] { return platform::clock::Now(); },
            [engine] { return std::uniform_int_distribution<int>(0, 32767)(*engine); }};
}

// There are two ledger tables because FindPreviousLedgerRows reads on the second while
// ForEachReportedWriteDown is still stepping through the first.
CEFeriekortFil::CEFeriekortFil(CLoenDatabase* database, EFeriekortKilder kilder)
    : m_database(database), m_kilder(std::move(kilder)),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_regnskab(std::make_unique<CFerieregnskabTabel>(database)),
      m_regnskab2(std::make_unique<CFerieregnskabTabel>(database)),
      m_statistik(std::make_unique<CNavngivetTabel>(database, "Statistik"))
{
}

CEFeriekortFil::~CEFeriekortFil() = default;

// Sets the period and clears the list before collecting, since the collectors read these members.
// Returns false without writing when Saml stops the run; missing and ingenMedarbejdere then tell
// the caller more.
bool CEFeriekortFil::CreateMonthlyFile(const std::string& filnavn, const std::string& seNr,
                                       const CDateTime& first, const CDateTime& last,
                                       const std::string& fhKode, int datoGrundlag,
                                       std::string& missing, bool& ingenMedarbejdere)
{
    m_seNr = seNr;
    m_first = first.DateOnly();
    m_last = last.DateOnly();
    m_datoGrundlag = datoGrundlag;
    m_liste.clear();
    m_laesefejl = false;
    const bool samlet = Saml(
        [this] {
            // Earnings come first, so that a write-down can join the entry its employee already
            // has.
            CollectOptjening();
            CollectNedskrivning();
            return true;
        },
        missing, ingenMedarbejdere);
    if (!samlet)
        return false;
    CEFeriekortMaanedXml xml(m_database, m_kilder, filnavn, m_liste, m_seNr, m_first, m_last,
                             fhKode);
    return xml.Write();
}

// Runs collect and decides whether a file may be written: the main queries must have succeeded,
// the employment dates must be there, and left-out employees must not have emptied the list.
bool CEFeriekortFil::Saml(const std::function<bool()>& collect, std::string& missing,
                          bool& ingenMedarbejdere)
{
    missing.clear();
    // The collection keeps its read failures; the file's own writing tells its own.
    CKoerselsramme ramme(*this);
    const bool samlet = collect();
    // Set here for the early return and again after the removal, which can empty the list.
    ingenMedarbejdere = m_liste.empty();
    if (!samlet || Laesefejl())
        return false;
    // Comes before the removal because its own reads can leave further employees out.
    CheckAnsatdato(missing);
    const bool nogenLaest = FjernUdeladte();
    ingenMedarbejdere = m_liste.empty();
    return nogenLaest && missing.empty();
}

// Not a plain query: each call that returns true also shows the warning, with the details of the
// run while one is open.
bool CEFeriekortFil::Laesefejl() const
{
    if (!m_laesefejl)
        return false;
    if (m_koersel != nullptr)
        platform::ui::Warning(laesefejl::KoerselTekst(CMedarbejdereTabel::kLaesefejlIngenFil,
                                                      *m_koersel, m_database->GetDatabase(), {}));
    else
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlIngenFil);
    return true;
}

CEFeriekortFil::CKoerselsramme::CKoerselsramme(CEFeriekortFil& fil)
    : m_fil(fil),
      m_koersel(std::make_unique<laesefejl::CKoersel>(fil.m_database->GetDatabase()))
{
    // The frame owns the run and the outer object only borrows it, so the pointer is valid just as
    // long as the frame lives.
    m_fil.m_koersel = m_koersel.get();
    m_fil.m_udeladte.clear();
    m_fil.m_udeladteRapport.clear();
}

CEFeriekortFil::CKoerselsramme::~CKoerselsramme()
{
    // The destructor body runs before m_koersel is destroyed, so no dangling pointer is left
    // behind, also when the collection throws.
    m_fil.m_koersel = nullptr;
}

void CEFeriekortFil::NaesteMedarbejder()
{
    if (m_koersel != nullptr)
        m_koersel->NaesteMedarbejder();
}

// True when the employee is to be skipped. Call it after the reads it should judge: it looks at
// the failures counted since the last NaesteMedarbejder. The first failure records the employee,
// and later calls for the same CPR number return true at once, so the report names each of them
// once.
bool CEFeriekortFil::Udeladt(const std::string& cprNr, const std::string& navn, bool fejlet)
{
    if (m_udeladte.contains(cprNr))
        return true;
    if (m_koersel == nullptr || !(fejlet || m_koersel->Fejlet()))
        return false;
    m_udeladte.insert(cprNr);
    std::string hvem = navn;
    // The ledger has no name, so a caller from there passes an empty one and it is looked up among
    // the entries collected so far.
    for (const CEFeriekortLoenmodtager& l : m_liste)
        if (hvem.empty() && l.cpr_nr == cprNr)
            hvem = l.navn;
    m_koersel->IkkeGjort(numre::FormatCprNr(cprNr) + "  " + hvem);
    return true;
}

// False only when the removal leaves the list empty, after a warning with the report. Otherwise
// the report is kept in m_udeladteRapport and the run goes on with the rest.
bool CEFeriekortFil::FjernUdeladte()
{
    if (m_koersel == nullptr || m_udeladte.empty())
        return true;
    std::erase_if(m_liste, [&](const CEFeriekortLoenmodtager& l) {
        return m_udeladte.contains(l.cpr_nr);
    });
    m_udeladteRapport = laesefejl::KoerselTekst({}, *m_koersel, m_database->GetDatabase(),
                                                "Ikke medtaget i filen på grund af en fejl");
    if (!m_liste.empty())
        return true;
    platform::ui::Warning(CMedarbejdereTabel::kLaesefejlIngenFil + m_udeladteRapport);
    return false;
}

// Makes one entry with one "Optjening" movement for each employee under the fund who has pay rows
// in the period. The rows come sorted by CPR number and slutdato, and both the grouping and the
// final balance rest on that order.
void CEFeriekortFil::CollectOptjening()
{
    // Basis 1 selects by slutdato and 2 by dispdato; other values let brugdisp choose between
    // startdato and dispdato for each row.
    const char* condition =
        m_datoGrundlag == 1   ? "(slutdato >= ? and slutdato <= ?)"
        : m_datoGrundlag == 2 ? "(dispdato >= ? and dispdato <= ?)"
                              : "((brugdisp = 0 and startdato >= ? and startdato <= ?) or "
                                "(brugdisp = -1 and dispdato >= ? and dispdato <= ?))";
    platform::db::Params params = {m_seNr, m_first, m_last};
    // The third condition has four date placeholders, so the two dates are given once more in the
    // same order.
    if (m_datoGrundlag != 1 && m_datoGrundlag != 2)
    {
        params.push_back(m_first);
        params.push_back(m_last);
    }
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    const std::string sql = tabel.TableSql(
        std::string("select * from %s where se_nr=? and bogf_ferie <> 0 and ") + condition +
        " order by cpr_nr, slutdato");
    CTFCache cache(m_database, sql, params, false);
    CFerieVaerktoej vaerktoej(m_database);
    const int aar = m_last.GetYear();
    std::string previous;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset&) {
        NaesteMedarbejder();
        CMedarbejderData m;
        tabel.ReadRow(m, &cache);
        // Each pay row is judged by its own period's extra row; a row without one is not
        // under ACF, one that could not be read leaves the employee out.
        CMedarbejdereExtraData extra;
        const bool acf = m_extra->ReadBySlutdato(m_seNr, m.cpr_nr, m.slutdato, extra) &&
                         extra.feriepengeUdbetaler == "acf";
        if (Udeladt(m.cpr_nr, m.navn) || !acf)
            return;
        // Both the extra row and the pay row must lie in the year of the last date, as the
        // balances are for that year.
        if (extra.slutdato.GetYear() != aar || m.slutdato.GetYear() != aar)
            return;
        // A new CPR number starts a new entry. Skipped rows do not reach this point, so back() is
        // the current employee's entry further down.
        if (m.cpr_nr != previous)
        {
            m_liste.push_back(NewEntry(m));
            CEFeriekortBevaegelse b;
            b.type = "Optjening";
            b.aar = aar;
            m_liste.back().bevaegelser.push_back(b);
        }
        CEFeriekortLoenmodtager& l = m_liste.back();
        // The first date found is kept; later rows only fill one that is still unset.
        if (!IsSet(l.ansatdato) && IsSet(m.ansatdato))
            l.ansatdato = m.ansatdato;
        if (!IsSet(l.ophoerdato) && IsSet(m.ophoerdato))
            l.ophoerdato = m.ophoerdato;
        CEFeriekortBevaegelse& b = l.bevaegelser.back();
        const SHFritvalgSaldi saldi(m);
        // The balances are assigned and not added, since they are running totals: rows with 3000
        // and then 4500 leave 4500.
        b.saldoBeloeb = m.feriepes_til_dato;
        b.saldoDage = vaerktoej.GetOptjenteFeriedage(m, aar, CDateTime(aar, 1, 1), m_last);
        b.shNetto = saldi.shNetto;
        b.shBrutto = saldi.shBrutto;
        b.fritvalgNetto = saldi.fvNetto;
        b.fritvalgBrutto = saldi.fvBrutto;
        b.ledgerId = 0;
        previous = m.cpr_nr;
        // A read for the figures that failed leaves the employee out as well.
        Udeladt(m.cpr_nr, m.navn);
    });
    if (udfald != Laeseudfald::Ok)
        m_laesefejl = true;
}

// Finds the entry just before row in the same employee's year, and the year's first entry. Returns
// false when row is itself the first, as there is then nothing it could have reduced.
bool CEFeriekortFil::FindPreviousLedgerRows(const CFerieregnskabData& row,
                                            CFerieregnskabData& previous,
                                            CFerieregnskabData& first)
{
    CFerieregnskabArray rows;
    // Rows that could not be read are none here; the run leaves the employee out.
    if (!m_regnskab2->SelectAar(row.cpr_nr, row.se_nr, row.aar, rows) || rows.empty())
        return false;
    first = rows.front();
    // Searches from the end, so the first hit is the closest earlier entry in the order of the
    // list.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (it->id < row.id)
        {
            previous = *it;
            return true;
        }
    return false;
}

bool CEFeriekortFil::IsReportedWriteDown(const CFerieregnskabData& row,
                                         CFerieregnskabData& previous,
                                         CFerieregnskabData& first)
{
    if (!FindPreviousLedgerRows(row, previous, first) || !IsAcfEmployee(row.cpr_nr))
        return false;
    // One of the three entries must have both days and amount above 0. A row written down to 0
    // still counts when the year began with 25 days and 12500; a year with only zeros does not.
    for (const CFerieregnskabData* r :
         std::initializer_list<const CFerieregnskabData*>{&first, &previous, &row})
        if (r->dage > 0.0 && r->godtg > 0.0)
            return true;
    return false;
}

// Uses the current extra row, whereas the earnings use that of each pay period. A failed read also
// gives false, so the caller must ask Udeladt before trusting the answer.
bool CEFeriekortFil::IsAcfEmployee(const std::string& cprNr)
{
    CMedarbejdereExtraData extra;
    return m_extra->ReadCurrent(m_seNr, cprNr, extra) && extra.feriepengeUdbetaler == "acf";
}

void CEFeriekortFil::ForEachReportedWriteDown(
    const char* sql,
    const std::function<void(const CFerieregnskabData&, const CFerieregnskabData&,
                             const CFerieregnskabData&)>& each)
{
    CFerieregnskabTabel& tabel = *m_regnskab;
    // Every row stamped at any time on the last date belongs to the period.
    const CDateTime dagenEfter(m_last.GetOleDate() + 1.0);
    const Laeseudfald udfald =
        tabel.Laes(tabel.TableSql(sql), {m_seNr, m_first, dagenEfter}).ForHver([&](CTabelRecordset& rs) {
        CFerieregnskabData f;
        CFerieregnskabTabel::ReadRow(f, rs);
        // An employee already left out, by the earnings too, needs no further reads.
        if (m_udeladte.contains(f.cpr_nr))
            return;
        NaesteMedarbejder();
        CFerieregnskabData previous, first;
        const bool reported = IsReportedWriteDown(f, previous, first);
        // Udeladt stands first so that it is evaluated even when reported is false, which can
        // itself come from a failed read.
        if (Udeladt(f.cpr_nr, {}) || !reported)
            return;
        each(f, previous, first);
        // What each read for the entry counts too.
        Udeladt(f.cpr_nr, {});
    });
    if (udfald != Laeseudfald::Ok)
        m_laesefejl = true;
}

void CEFeriekortFil::CollectNedskrivning()
{
    ForEachReportedWriteDown(kLedgerRows, [this](const CFerieregnskabData& f,
                                                 const CFerieregnskabData& previous,
                                                 const CFerieregnskabData& first) {
        // Searches from the back, where the entry is if the previous ledger row belonged to the
        // same employee.
        auto entry = std::find_if(m_liste.rbegin(), m_liste.rend(),
                                  [&](const auto& l) { return l.cpr_nr == f.cpr_nr; });
        CEFeriekortLoenmodtager* l = entry != m_liste.rend() ? &*entry : nullptr;
        if (l == nullptr)
        {
            // Without a current row the entry has the CPR number only; a read that failed
            // leaves the employee out.
            CMedarbejderData m;
            if (!m_medarbejdere->ReadCurrent(m_seNr, f.cpr_nr, m))
                m = CMedarbejderData();
            // Set after the read because the fallback record is blank, and the next ledger row
            // finds the entry by this number.
            m.cpr_nr = f.cpr_nr;
            m_liste.push_back(NewEntry(m));
            l = &m_liste.back();
        }
        CEFeriekortBevaegelse b;
        b.type = "Nedskrivning";
        b.aar = f.aar;
        b.ledgerId = f.id;
        b.saldoDage = f.dage;
        b.saldoBeloeb = f.godtg;
        // The movement is the fall since the previous entry: from 25 days and 12500 to 20 days and
        // 10000 gives 5 days and 2500.
        b.nedskrivDage = previous.dage - f.dage;
        b.nedskrivBeloeb = previous.godtg - f.godtg;
        b.startDage = first.dage;
        b.startBeloeb = first.godtg;
        l->bevaegelser.push_back(b);
    });
}

CEFeriekortLoenmodtager CEFeriekortFil::KortEntry(const CMedarbejderData& r)
{
    CEFeriekortLoenmodtager l = NewEntry(r);
    CEFeriekortOplysninger& o = l.oplysninger;
    o.adresse1 = r.adresse1;
    o.adresse2 = r.adresse2;
    // A lone second address line moves up, so the placeholder text is used only when both are
    // empty.
    if (o.adresse1.empty())
        std::swap(o.adresse1, o.adresse2);
    if (o.adresse1.empty())
        o.adresse1 = "adresse mangler";
    o.postnr_by = r.postnr_by;
    // The statistics terms valid when the pay row starts decide; without them the pay form.
    // Of two rows on the same date the later one counts, as the page saves it last.
    int vilkaar = 0;
    // The conditional covers the whole && expression: a statistics row that was found decides by
    // vilkaar, and only a missing table or row falls back on afloen_form.
    o.funktionaer =
        m_statistik->TableExists()
        && tabelrows::ReadFirst(
            *m_statistik,
            m_statistik->TableSql("select vilkaar from %s where se_nr = ? and cpr_nr = ? and "
                                  "dato <= ? order by dato desc, id desc"),
            {m_seNr, r.cpr_nr, r.startdato},
            [&] {
                const platform::db::CVariant v = m_statistik->Recordset().GetFieldValue(0);
                // A null counts as 0, so such a row gives false and does not fall back on the pay
                // form.
                vilkaar = v.IsNull() ? 0 : static_cast<int>(v.AsLong());
            },
            false)
            ? vilkaar == 1
            : r.afloen_form == 0;
    o.betalingsinfo = r.reg_nr + "-" + r.bankkonti;
    return l;
}

// Looks up the employment date in the current row for entries without one. Those still lacking it
// are added to missing, one line each, and a text there makes Saml return false.
void CEFeriekortFil::CheckAnsatdato(std::string& missing)
{
    for (CEFeriekortLoenmodtager& l : m_liste)
    {
        if (IsSet(l.ansatdato) || m_udeladte.contains(l.cpr_nr))
            continue;
        NaesteMedarbejder();
        CMedarbejderData m;
        const bool laest = m_medarbejdere->ReadCurrent(m_seNr, l.cpr_nr, m);
        // A row that could not be read is not taken for one without the date.
        if (Udeladt(l.cpr_nr, l.navn))
            continue;
        if (laest && IsSet(m.ansatdato))
            l.ansatdato = m.ansatdato;
        else
            missing += numre::FormatCprNr(l.cpr_nr) + "  " + l.navn + "\n";
    }
}
