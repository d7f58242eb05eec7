/*
 * Holds the tax card requests of one company in one report while the user edits them, and stores
 * the changes. The constructor reads the active employees, their current cards and the stored
 * requests into lists that share one index; m_orden maps the rows shown to that index. The setters
 * change only memory. Ok compares the requests with the copy taken at reading and with the
 * register as it is now, and writes the differences in one transaction. What was seen at reading
 * is kept too, so that changes from other workstations are noticed at the commit.
 */
#include "taxreport/CHentSkattekort.h"

#include "taxreport/CLetloenTabeller.h"

#include "data/Blik.h"
#include "data/Antal.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "employees/CSkattekortTabel.h"

#include "platform/MessageHook.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/VisteRaekker.h"

#include <algorithm>
#include <cstdlib>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{
// An OLE date of 0 counts as "no date" throughout this dialog.
bool ErNul(const CDateTime& d)
{
    return d.GetOleDate() == 0.0;
}

// An employee's request in a report.
constexpr const char* kAnmodning = "refid = ? and senr = ? and cpr = ?";

// Kinds 2 and 3 ask again for a card and carry no date of their own: the date is neither shown,
// demanded nor open for editing.
bool ErGenrekvirering(int kind)
{
    return kind == 2 || kind == 3;
}
} // namespace

// Any other kind, such as the -1 that SetKind stores for no request, gives an empty text.
std::string CHentSkattekort::KindTekst(int kind)
{
    switch (kind)
    {
    case 0: return "Hovedkort / ukendt";
    case 1: return "Bikort";
    case 2: return "Genrekvirér hovedkort";
    case 3: return "Genrekvirér bikort";
    default: return {};
    }
}

// Each employee gets one entry at the same index in m_medarbejdere, m_anmodninger, m_nuvaerende
// and m_viste. Every path through the loops must add its entry, even an empty one, or the lists
// would no longer fit together.
CHentSkattekort::CHentSkattekort(CLoenDatabase* database, int refid, std::string seNr,
                                 bool redigerbar)
    : m_database(database), m_redigerbar(redigerbar), m_refid(refid)
{
    CMedarbejdereTabel liste(database);
    CMedarbejdereTabel seneste(database);
    CSkattekortTabel skattekort(database);
    std::vector<CMedarbejderData> rows;
    const Laeseudfald udfald =
        liste
            .Laes(liste.TableSql("select * from %s where se_nr = ? and nyeste = -1 and "
                                 "stoppet = 0 order by cpr_nr"),
                  {seNr}, false)
            .ForHver([&](CTabelRecordset&) {
                // Read whole before it is kept: a row read in part is not listed.
                CMedarbejderData m;
                liste.ReadRow(m, nullptr);
                rows.push_back(std::move(m));
            });
    // The employees read are listed, said to be short; a table that could not be opened
    // has said nothing itself.
    if (udfald != Laeseudfald::Ok)
        platform::ui::Warning(laesefejl::kMedarbejdere);
    for (const CMedarbejderData& m : rows)
    {
        m_medarbejdere.push_back({m.cpr_nr, m.medarbnr, m.navn});
        CLetloenCPRdataData a;
        a.refid = refid;
        a.senr = seNr;
        a.cpr = m.cpr_nr;
        // For these employees the start date is suggested as the date of use. A stored request
        // found further down replaces the whole entry, suggestion included.
        if (m.skattekorttype == -1 || m.skattekorttype == 0)
            a.anvendfra = m.startdato;
        m_anmodninger.push_back(a);
        // The text stays empty when the employee has no card or no valid one is found;
        // RaekkerUdenKort selects its rows by that.
        std::string nu;
        if (m.skattekorttype != -1 && m.skattekorttype != 0)
        {
            CMedarbejderData latest;
            CSkattekortData kort;
            // The card is looked up at the disposition end date of the employee's latest pay row,
            // not at today's date.
            if (seneste.ReadLatest(m.se_nr, m.cpr_nr, latest) &&
                skattekort.FindValidCard(seNr, m.cpr_nr, latest.GetDispSlutDato(), kort))
            {
                static const char* const kTyper[] = {"", "Bruttokort ", "Hovedkort ",
                                                     "Frikort ", "Bikort "};
                // A type outside 1 to 4 shows the date alone; the test also keeps the index inside
                // the table.
                nu = (kort.type >= 1 && kort.type <= 4 ? kTyper[kort.type] : "") +
                     SkaermDato(kort.dato);
            }
        }
        m_nuvaerende.push_back(nu);
    }
    CLetloenCPRdataTabel cprData(database);
    // The look, then the rows: what is read after them can only be newer.
    m_blik = blik::Laes(database->GetDatabase());
    for (const Medarbejder& m : m_medarbejdere)
    {
        try
        {
            // An empty list of ids is knowledge too: the employee had no stored request when the
            // dialog was read.
            std::vector<long long> ider;
            for (const platform::db::VistRaekke& r :
                 platform::db::LaesViste(database->GetDatabase(),
                                         CLetloenCPRdataTabel::kTableName, kAnmodning,
                                         {refid, seNr, m.cpr}))
                ider.push_back(r.id);
            m_viste.emplace_back(std::move(ider));
        }
        catch (const platform::db::CDaoException&)
        {
            // No value means that the rows could not be read. The entry keeps the index in step,
            // and Ok refuses to write a change for this employee.
            m_viste.emplace_back();
        }
    }
    // Stored requests are matched by CPR number; one for an employee who is not listed is passed
    // over.
    for (const CLetloenCPRdataData& row : cprData.ReadCompany(refid, seNr))
        for (std::size_t i = 0; i < m_medarbejdere.size(); ++i)
            if (m_medarbejdere[i].cpr == row.cpr)
                m_anmodninger[i] = row;
    // The copy is taken after the stored requests are merged in and with the suggested dates in
    // place, so a suggestion the user leaves alone does not count as a change.
    m_laest = m_anmodninger;
    Sorter(0);
}

// Only m_orden is sorted, so the lists themselves and the indexes into them stay put. Row numbers
// obtained before a sort may point to other employees after it.
void CHentSkattekort::Sorter(int kolonne)
{
    if (kolonne < 0 || kolonne > 2)
        return;
    // Starting again from the order of reading makes the result independent of earlier sorts: with
    // the stable sort, equal names stay in CPR order.
    m_orden.resize(m_medarbejdere.size());
    for (std::size_t i = 0; i < m_orden.size(); ++i)
        m_orden[i] = static_cast<int>(i);
    const auto& m = m_medarbejdere;
    std::stable_sort(m_orden.begin(), m_orden.end(), [&](int a, int b) {
        switch (kolonne)
        {
        case 0: return m[a].cpr < m[b].cpr;
        // Compared as numbers, so that 9 comes before 10; as text, "10" would come first.
        case 1: return std::atol(m[a].medarbnr.c_str()) < std::atol(m[b].medarbnr.c_str());
        default: return m[a].navn < m[b].navn;
        }
    });
}

// The row is a position in the sorted view and must lie within it; m_orden turns it into the
// employee's index.
std::vector<std::string> CHentSkattekort::Kolonner(int row) const
{
    const int e = m_orden[row];
    const CLetloenCPRdataData& a = m_anmodninger[e];
    std::string cpr = m_medarbejdere[e].cpr;
    // A number of ten characters is split for display, "1234567890" as "12 34 56-7890"; one of
    // another length is shown as it is.
    if (cpr.size() == 10)
        cpr = cpr.substr(0, 2) + " " + cpr.substr(2, 2) + " " + cpr.substr(4, 2) + "-" +
              cpr.substr(6);
    const std::string dato =
        ErGenrekvirering(a.skattekort) || ErNul(a.anvendfra) ? "" : SkaermDato(a.anvendfra);
    return {cpr, m_medarbejdere[e].medarbnr, m_medarbejdere[e].navn, m_nuvaerende[e],
            KindTekst(a.skattekort), dato};
}

// Returns rows of the current sorting, ready for the setters, not employee indexes.
std::vector<int> CHentSkattekort::RaekkerUdenKort() const
{
    std::vector<int> rows;
    for (int r = 0; r < GetAntal(); ++r)
        if (m_nuvaerende[m_orden[r]].empty())
            rows.push_back(r);
    return rows;
}

// The answer -2 stands for an empty or mixed selection. It must differ from -1, which is a real
// common value: no request for any of the rows.
int CHentSkattekort::FaellesKind(const std::vector<int>& rows) const
{
    if (rows.empty())
        return -2;
    const int kind = Anmodning(rows[0]).skattekort;
    for (int r : rows)
        if (Anmodning(r).skattekort != kind)
            return -2;
    return kind;
}

// An empty or mixed selection gives a default date, just as rows that have no date in common do.
CDateTime CHentSkattekort::FaellesDato(const std::vector<int>& rows) const
{
    if (rows.empty())
        return {};
    const CDateTime dato = Anmodning(rows[0]).anvendfra;
    for (int r : rows)
        if (!(Anmodning(r).anvendfra == dato))
            return {};
    return dato;
}

// The test for an empty selection is needed because none_of is true for no rows at all. A single
// row with a repeated request closes the date for the whole selection.
bool CHentSkattekort::DatoAktiv(const std::vector<int>& rows) const
{
    return m_redigerbar && !rows.empty() &&
           std::none_of(rows.begin(), rows.end(),
                        [&](int r) { return ErGenrekvirering(Anmodning(r).skattekort); });
}

// Unchecking stores -1 whatever kind is passed. The date is left alone, so it is still there if
// the user picks a kind again.
void CHentSkattekort::SetKind(const std::vector<int>& rows, int kind, bool checked)
{
    if (!m_redigerbar)
        return;
    for (int r : rows)
        m_anmodninger[m_orden[r]].skattekort = checked ? kind : -1;
}

void CHentSkattekort::SetDato(const std::vector<int>& rows, const CDateTime& dato)
{
    if (!m_redigerbar)
        return;
    // The time of day is dropped so that two choices of the same day compare as equal; an invalid
    // date clears the field.
    for (int r : rows)
        m_anmodninger[m_orden[r]].anvendfra = dato.IsValid() ? dato.DateOnly() : CDateTime();
}

std::vector<int> CHentSkattekort::ManglerDato() const
{
    // A card requested again is used from the date of the card it replaces.
    std::vector<int> rows;
    for (int r = 0; r < GetAntal(); ++r)
    {
        const CLetloenCPRdataData& a = Anmodning(r);
        // Only new requests, kinds 0 and 1, need a date.
        if ((a.skattekort == 0 || a.skattekort == 1) && ErNul(a.anvendfra))
            rows.push_back(r);
    }
    return rows;
}

// Returns true when everything is stored or there was nothing to change. Any failure inside the
// transaction clears ok, which skips the commit, so the user's changes are stored together or not
// at all.
bool CHentSkattekort::Ok()
{
    // Under the look the dialog read the requests under.
    const platform::db::CAendring aendringsnavn("CHentSkattekort::Ok", m_blik);
    // All rows are checked here, not just the changed ones, and before the transaction begins.
    const auto mangler = ManglerDato();
    if (!mangler.empty())
    {
        ui::Message("Anvendelsesdatoen mangler for " +
                        Antal(static_cast<int>(mangler.size()), "medarbejder", "medarbejdere") +
                        ", der skal have skattekort!",
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    // Only the requests the user changed are written, over the register as it stands
    // under the write lock: another workstation's requests for the other employees stay.
    CLetloenCPRdataTabel cprData(m_database);
    CLetloendataTabel rapporter(m_database);
    skrivefejl::Nulstil(*m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    bool ok = true;
    bool borte = false;
    try
    {
        const CStilleSkrivefejl stille;
        platform::db::CTransaction transaction(m_database->GetDatabase());
        const laesefejl::CFejlTaeller laesefejl(m_database->GetDatabase());
        CLetloendataData rapport;
        if (!rapporter.ReadById(m_refid, rapport))
        {
            // A report that is not found without any read error has been deleted; with a read
            // error it may still exist, and the general message is used instead.
            borte = !laesefejl.Fejlet();
            ok = false;
        }
        bool komplet = true;
        // The company is taken from the first request, as the constructor read all of them for the
        // same one.
        const std::vector<CLetloenCPRdataData> nu =
            ok && !m_anmodninger.empty()
                ? cprData.ReadCompany(m_refid, m_anmodninger[0].senr, &komplet)
                : std::vector<CLetloenCPRdataData>{};
        // After a partial read, a stored request could look absent and be judged wrongly below, so
        // nothing is written.
        ok = ok && komplet;
        for (std::size_t i = 0; i < m_anmodninger.size() && ok; ++i)
        {
            CLetloenCPRdataData a = m_anmodninger[i];
            const CLetloenCPRdataData& laest = m_laest[i];
            // Compared with the values at reading: what the user left untouched is skipped, even
            // if the register has changed since.
            if (a.skattekort == laest.skattekort && a.anvendfra == laest.anvendfra)
                continue;
            // The request as stored now: one already as the user set it is not written.
            CLetloenCPRdataData gemt = laest;
            // Starts as "no request" for the employee and is replaced if the register has a row
            // now.
            gemt.skattekort = -1;
            gemt.anvendfra = CDateTime();
            for (const CLetloenCPRdataData& row : nu)
                if (row.cpr == a.cpr)
                    gemt = row;
            // Kinds outside 0 to 3 all mean no request, and then the dates do not matter: -1 with
            // a date equals -1 without one. Otherwise both kind and date must agree.
            const auto ens = [](const CLetloenCPRdataData& x, const CLetloenCPRdataData& y) {
                const bool ingen = (x.skattekort < 0 || x.skattekort > 3)
                                   && (y.skattekort < 0 || y.skattekort > 3);
                return ingen || (x.skattekort == y.skattekort && x.anvendfra == y.anvendfra);
            };
            if (ens(gemt, a))
                continue;
            // Rows not read with the dialog are not known: nothing is written over them.
            if (i >= m_viste.size() || !m_viste[i])
            {
                ok = false;
                break;
            }
            // The request as listed: the commit refuses it when another workstation changed,
            // added or deleted it after the look, so one deleted there is never made again.
            for (long long id : *m_viste[i])
                platform::db::Afhaenger(m_database->GetDatabase(),
                                        CLetloenCPRdataTabel::kTableName, id);
            // The ids cover only rows that were there at reading; the condition is also needed for
            // a request that has been added since.
            platform::db::Afhaenger(m_database->GetDatabase(), CLetloenCPRdataTabel::kTableName,
                                    kAnmodning, {a.refid, a.senr, a.cpr});
            if (a.skattekort >= 0 && a.skattekort <= 3)
            {
                // A suggested start date has not passed through SetDato, so its time of day is
                // removed here before saving.
                a.anvendfra = a.anvendfra.DateOnly();
                ok = cprData.Save(a, false);
            }
            else if (laest.skattekort >= 0 && laest.skattekort <= 3)
            {
                const char* sql = "delete from %s where refid = ? and senr = ? and cpr = ?";
                // Exactly one row must go; any other count stops the loop and prevents the commit.
                ok = cprData.ExecuteSql(cprData.TableSql(sql), {a.refid, a.senr, a.cpr}) == 1;
            }
        }
        if (ok)
            transaction.Commit();
    }
    catch (const platform::db::CDaoException&)
    {
        // An exception from the commit itself ends here as well, so ok is true only after a
        // completed commit.
        ok = false;
    }
    // One message at most is shown, the most specific first: a refused write, then a deleted
    // report, then the general failure.
    if (skrivning.Afvist())
        ui::Message(skrivning.Tekst("Skattekortanmodningerne er ikke gemt."), ui::Buttons::Ok,
                    ui::Icon::Error, "Fejl");
    else if (borte)
        ui::Message("Indberetningen findes ikke længere (slettet fra en anden arbejdsstation). "
                    "Skattekortanmodningerne er ikke gemt.",
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    else if (!ok)
        ui::Message(skrivning.Tekst("Skattekortanmodningerne kunne ikke gemmes i registret "
                                    "(tabellen LetloenCPRdata)."),
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    // The stored state becomes the new basis for finding changes. After a failure the old copy
    // stays, so the next Ok tries the same changes again.
    if (ok)
        m_laest = m_anmodninger;
    return ok;
}
