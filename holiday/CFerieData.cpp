/*
 * Drives a screen of holiday accounts: a company's employees, the accrual years of the selected
 * one and the rows of the selected year. Load selects the first employee, which fills the years
 * and selects the last, which in turn fills the rows and sets the buttons. Years under the old act
 * show their stored rows, later ones their earnings followed by a falling balance. Adding or
 * removing a year runs under the look kept in m_blik, so that changes from other workstations are
 * noticed. A table that cannot be opened while a list is filled sets m_close.
 */
#include "holiday/CFerieData.h"

#include "employees/CFerieAar.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"

#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/JetSql.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using platform::CDateTime;
using platform::db::CDaoException;
namespace ui = platform::ui;

namespace
{
// Jet stores true as -1, so this takes the rows with nyeste set and stoppet not set.
constexpr const char* kSelectMedarbejdere = "select medarbnr, cpr_nr, navn from %s where "
                                            "se_nr = ? and nyeste = -1 and stoppet = 0";
constexpr const char* kSelectAarListe =
    "select distinct aar from %s where se_nr = ? and cpr_nr = ? order by aar";
constexpr const char* kSelectAar =
    "select * from %s where se_nr = ? and cpr_nr = ? and aar = ? order by id";
constexpr const char* kDeleteAar = "delete from %s where se_nr = ? and cpr_nr = ? and aar = ?";
// The newest row must come first: ComputeNytAar takes the year's holiday pay from row 0.
constexpr const char* kSelectPayRows =
    "select * from %s where se_nr = ? and cpr_nr = ? and slutdato >= ? and slutdato <= ? "
    "order by slutdato desc";
constexpr int kLoesarbejder = 3;
} // namespace

CFerieData::CFerieData(CLoenDatabase* database, IFerieDataDialoger& dialoger)
    : m_database(database), m_dialoger(dialoger),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_regnskab(std::make_unique<CFerieregnskabTabel>(database)),
      m_nedskriv(std::make_unique<CFerienedskrivTabel>(database)),
      m_tillaeg(std::make_unique<CTillaegFradragTabel>(database)), m_vaerktoej(database)
{
}

CFerieData::~CFerieData() = default;

bool CFerieData::Load(const std::string& seNr)
{
    m_strSeNr = seNr;
    m_entries.clear();
    m_cprNumre.clear();
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    std::vector<std::pair<std::string, std::string>> rows;
    const Laeseudfald udfald = tabel.Laes(tabel.TableSql(kSelectMedarbejdere), {seNr}).ForHver([&](CTabelRecordset& rs) {
        const std::string medarbnr = rs.GetFieldValue("medarbnr").AsText();
        const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
        const std::string navn = rs.GetFieldValue("navn").AsText();
        std::string entry = numre::FormatCprNr(cpr) + "  " + navn;
        // SelectMedarbejder gets the name back out of this text by skipping digits, blanks and
        // dashes, so nothing else may stand before the name.
        if (!medarbnr.empty())
            entry = medarbnr + "  " + entry;
        rows.emplace_back(entry, cpr);
    });
    // With no table there is nothing to show: the lists stay empty and the load fails. A read that
    // breaks off midway goes on below with the rows it got.
    if (udfald == Laeseudfald::IkkeAabnet)
    {
        m_close = true;
        return false;
    }
    // The list shows who could be read and says that more may be missing.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(laesefejl::kMedarbejdere);
    // The list is sorted by its text; each entry keeps its own CPR number.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return platform::db::CompareDanish(a.first, b.first) < 0;
    });
    // The two lists share one index, which SelectMedarbejder uses to get from the chosen entry to
    // its CPR number.
    for (auto& [entry, cpr] : rows)
    {
        m_entries.push_back(entry);
        m_cprNumre.push_back(cpr);
    }
    // With no employees, -1 takes the clearing branch, so that years and rows of an earlier
    // company do not stay on screen.
    SelectMedarbejder(m_entries.empty() ? -1 : 0);
    return true;
}

void CFerieData::SelectMedarbejder(int index)
{
    m_selectedMedarbejder = index;
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
    {
        m_selectedMedarbejder = -1;
        m_aarListe.clear();
        m_selectedAar = -1;
        m_raekker.clear();
        m_strNavn.clear();
        m_knapper = Knapper();
        return;
    }
    m_strCprNr = m_cprNumre[index];
    const std::string& entry = m_entries[index];
    // "12  010190-1234  Navn" gives "Navn". An entry with no other characters than these gives an
    // empty name.
    const std::size_t start = entry.find_first_not_of(" -0123456789");
    m_strNavn = start == std::string::npos ? std::string() : entry.substr(start);
    FillAarListe();
    if (m_aarListe.empty())
        ClearFerieListe();
    else
        SelectAar(static_cast<int>(m_aarListe.size()) - 1);
}

int CFerieData::CurrentOptjeningsaar()
{
    CMedarbejderData latest;
    // 0 stands for no current year: there is no latest pay row, or it has no end date.
    // FillAarListe then adds no year of its own.
    if (!m_medarbejdere->ReadLatest(m_strSeNr, m_strCprNr, latest) ||
        latest.slutdato.GetOleDate() == 0.0)
        return 0;
    return CFerieAar::GetOptjeningsaar(latest.slutdato);
}

void CFerieData::FillAarListe()
{
    const int current = CurrentOptjeningsaar();
    m_aarListe.clear();
    m_selectedAar = -1;
    CFerieregnskabTabel& tabel = *m_regnskab;
    bool found = false;
    std::ptrdiff_t pos2019 = -1;
    const Laeseudfald udfald =
        tabel.Laes(tabel.TableSql(kSelectAarListe), {m_strSeNr, m_strCprNr}).ForHver([&](CTabelRecordset& rs) {
        const int aar = static_cast<int>(rs.GetFieldValue(0).AsLong());
        found = found || aar == current;
        // The freeze year sorts last but belongs right after 2019.
        if (aar == 2019)
            pos2019 = static_cast<std::ptrdiff_t>(m_aarListe.size());
        // Stored years 2018, 2019, 2020 and 9999 arrive in that order; 2019 stands at position 1,
        // so 9999 goes in at 2 and the list reads 2018, 2019, 9999, 2020.
        if (aar == 9999)
            m_aarListe.insert(m_aarListe.begin() + (pos2019 + 1), aar);
        else
            m_aarListe.push_back(aar);
    });
    if (udfald == Laeseudfald::IkkeAabnet)
    {
        m_close = true;
        return;
    }
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning("Ferieårene kunne ikke alle læses fra databasen.");
    // The current accrual year is offered even before it has a row; nothing is stored for it here.
    if (!found && current > 0)
        m_aarListe.push_back(current);
}

bool CFerieData::Laesefejl(laesefejl::CKoersel& koersel, bool laest)
{
    // Either sign of failure is enough: the caller's own result, or a failure koersel has noted
    // since it was created. True means that the user has been told and the caller must not go on
    // to store or write down.
    if (laest && !koersel.Fejlet())
        return false;
    platform::ui::Warning(laesefejl::KoerselTekst(
        platform::text::Format("Ferieregnskabet for %d for %s kunne ikke læses fra databasen. "
                               "Der nedskrives og ændres intet for året.",
                               m_nAar, m_strNavn.c_str()),
        koersel, m_database->GetDatabase(), {}));
    return true;
}

bool CFerieData::IsOldAct() const
{
    return !CFerieAar::IsNyFerielovAar(m_nAar);
}

void CFerieData::SelectAar(int index)
{
    if (index < 0 || index >= static_cast<int>(m_aarListe.size()))
        return;
    // The order matters: FillFerieListe reads m_nAar to choose the act and the rows, and
    // SetKnapper then judges the rows and flags it left behind. An index out of range keeps the
    // present selection.
    m_selectedAar = index;
    m_nAar = m_aarListe[index];
    FillFerieListe();
    SetKnapper();
}

void CFerieData::SetKnapper()
{
    const std::size_t n = m_raekker.size();
    Knapper k;
    k.nytAar = true;
    // Under the new act the first row is the earnings, so a single row means that nothing is
    // written down yet. With more rows the buttons speak of write-downs and the remaining balance.
    if (n == 1)
        k.slet = false;
    else
    {
        k.redigerTekst = "Rediger nedskrivning";
        k.visTekst = "Vis restferiekort";
        k.udskrivTekst = "Udskriv restferiekort";
        // Under the new act deleting stops once the last write-down belongs to an earlier pay
        // period than the current one.
        k.slet = IsOldAct() || !m_bTidligerePeriode;
    }
    k.vis = true;
    k.udskriv = true;
    // The earnings row of the new act cannot be edited when it stands alone; a single row of the
    // old act can.
    k.rediger = n != 1 || IsOldAct();
    k.nedskriv = m_nAar != 9999;
    // OnFjernAar tests the same condition again before it removes anything, so the two must be
    // kept alike.
    k.fjernAar = IsOldAct() || n < 2;
    // Comes last because it overrides the choices above: a balance read only in part must not be
    // the basis of a change.
    if (!m_saldoLaest)
        k.nedskriv = k.rediger = k.slet = false;
    m_knapper = k;
}

void CFerieData::ClearFerieListe()
{
    m_raekker.clear();
    // With no year shown there is no balance that could be incomplete, so a failure from the year
    // shown before must not linger.
    m_saldoLaest = true;
    m_knapper = Knapper();
    m_knapper.nytAar = true;
}

FerieListeRaekke CFerieData::Raekke(double godtg, bool brutto, double dage,
                                    const std::string& memo, const std::string& tid)
{
    return {m_format.Format(godtg), brutto ? "Brutto" : "Netto", m_format.Format(dage), memo,
            tid};
}

void CFerieData::FillFerieListe()
{
    // Stays false for the old act and for a year without write-downs, since only the last part of
    // this method can set it.
    m_bTidligerePeriode = false;
    m_saldoLaest = true;
    m_raekker.clear();
    m_vist.clear();
    // The rows' identity is read before the rows: a change made between the two reads shows
    // at the next check as a change, and never passes unseen.
    const bool visteLaest = LaesVisteRaekker();
    if (IsOldAct())
    {
        CFerieregnskabTabel& tabel = *m_regnskab;
        const Laeseudfald udfald =
            tabel.Laes(tabel.TableSql(kSelectAar), {m_strSeNr, m_strCprNr, m_nAar}).ForHver([&](CTabelRecordset& rs) {
            CFerieregnskabData row;
            CFerieregnskabTabel::ReadRow(row, rs);
            // Each stored row makes one list row with its own amounts; the old act shows no
            // running balance.
            m_vist.push_back(row);
            m_raekker.push_back(
                Raekke(row.godtg, row.brutto, row.dage, row.memo, SkaermDato(row.tid)));
        });
        // Both reads must succeed. Rows whose identity is unknown cannot be compared later, so
        // they count as not read.
        m_saldoLaest = udfald == Laeseudfald::Ok && visteLaest;
        if (udfald == Laeseudfald::IkkeAabnet)
        {
            m_close = true;
            return;
        }
        if (!m_saldoLaest)
            platform::ui::Warning("Ferieregnskabets rækker kunne ikke alle læses fra databasen.");
        return;
    }

    // The list shows what was read; a balance read in part is said once and written down
    // from by no step.
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    // koersel is created before these reads because Laesefejl asks it below whether one of them
    // failed. That covers ReadCurrent as well, whose own false result is not treated as a failure.
    const bool saldoLaest =
        m_regnskab->ComputeSaldo(m_strCprNr, m_strSeNr, m_nAar, *m_medarbejdere, *m_extra,
                                 *m_nedskriv, m_optjent, m_nedskrivninger, m_saldo);
    CMedarbejderData current;
    const bool harCurrent = m_medarbejdere->ReadCurrent(m_strSeNr, m_strCprNr, current);
    m_saldoLaest = !Laesefejl(koersel, saldoLaest && visteLaest);
    if (!m_nedskrivninger.empty())
    {
        // Only the last write-down is judged. If it ends on 31 March and the current pay row on 30
        // April, it belongs to an earlier period. An undated one does not count as earlier, while
        // a dated one does when there is no current row.
        const CDateTime& slut = m_nedskrivninger.back().slutdato;
        m_bTidligerePeriode = slut.GetOleDate() != 0.0 &&
                              !(harCurrent && slut == current.slutdato &&
                                slut.GetStatus() == current.slutdato.GetStatus());
    }
    m_raekker.push_back(Raekke(m_optjent.godtg, m_optjent.brutto, m_optjent.dage,
                               m_optjent.memo, {}));
    double godtg = m_optjent.godtg;
    double dage = m_optjent.dage;
    // Each row shows what is left after its write-down, not the write-down itself: earnings of
    // 10.000 and 25 days with write-downs of 2.000 and 5 days, then 1.000 and 2,5 days, give 8.000
    // and 20, then 7.000 and 17,5.
    for (const CFerienedskrivData& w : m_nedskrivninger)
    {
        godtg -= w.godtg;
        dage -= w.dage;
        m_raekker.push_back(Raekke(godtg, w.brutto, dage, w.memo, SkaermDato(w.tid)));
    }
}

void CFerieData::OnNytAar()
{
    const platform::db::CAendring aendringsnavn("CFerieData::OnNytAar", m_blik);
    int aar = 0;
    // A cancelled dialog and a year before 1995 both end without a message.
    if (!m_dialoger.AskNytAar(aar) || aar < 1995)
        return;
    // FillAarListe already lists the current accrual year, with or without a row, so it is not
    // added here.
    if (aar == CurrentOptjeningsaar())
        return;
    CFerieregnskabTabel& tabel = *m_regnskab;
    // A year that cannot be looked up counts as there: no second row for it.
    const auto findes = [&] {
        return tabel.Laes(tabel.TableSql(kSelectAar), {m_strSeNr, m_strCprNr, aar})
            .Foerste([](CTabelRecordset&) {});
    };
    const Laeseudfald udfald = findes();
    // A stored year that is not on the list was added elsewhere after the list was filled, and the
    // user is told. One that is already listed needs no message.
    if (udfald == Laeseudfald::Ok && !std::count(m_aarListe.begin(), m_aarListe.end(), aar))
        FortaelAaretFindes(aar);
    if (udfald != Laeseudfald::IngenRaekke)
        return;

    CFerieregnskabData row;
    row.cpr_nr = m_strCprNr;
    row.se_nr = m_strSeNr;
    row.aar = aar;
    {
        // A year computed from rows read in part is not stored.
        laesefejl::CKoersel koersel(m_database->GetDatabase());
        ComputeNytAar(row);
        if (Laesefejl(koersel))
            return;
    }
    row.tid = platform::clock::Now();
    // The year is added only while it still has no row: one another workstation added
    // meanwhile is not doubled.
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    // Kept apart from the result of the transaction, because a false result can also mean a failed
    // lookup or write, which gets a different message.
    bool fandtes = false;
    const bool gemt = tabelrows::StilleTransaktion(m_database, [&] {
        const Laeseudfald nu = findes();
        fandtes = nu == Laeseudfald::Ok;
        return nu == Laeseudfald::IngenRaekke && tabel.WriteRow(row, true) == 1;
    });
    if (fandtes)
    {
        FortaelAaretFindes(aar);
        return;
    }
    if (!gemt)
    {
        ui::Warning(skrivning.Tekst(platform::text::Format(
            "Året %d kunne ikke oprettes for %s. Intet er ændret.", aar, m_strNavn.c_str())));
        return;
    }
    // The new year goes last whatever its number, so that the last index selects it; the next
    // FillAarListe puts it in its place.
    m_aarListe.push_back(aar);
    SelectAar(static_cast<int>(m_aarListe.size()) - 1);
}

void CFerieData::FortaelAaretFindes(int aar)
{
    ui::Warning(platform::text::Format(
        "Ferieregnskabet for %d for %s er oprettet fra en anden arbejdsstation, efter at "
        "listen blev vist. Intet er ændret herfra; listen viser nu det gemte.",
        aar, m_strNavn.c_str()));
    FillAarListe();
    // The year can be absent if the years could not be read again; FillAarListe has then left no
    // year selected.
    const auto it = std::find(m_aarListe.begin(), m_aarListe.end(), aar);
    if (it != m_aarListe.end())
        SelectAar(static_cast<int>(it - m_aarListe.begin()));
}

// Fills in holiday pay, days and the gross flag for the year already set in row.aar. Without pay
// rows in that period the amounts stay 0 and the gross flag follows the employee's current extra
// row.
void CFerieData::ComputeNytAar(CFerieregnskabData& row)
{
    row.godtg = 0.0;
    row.dage = 0.0;
    row.brutto = false;
    CMedarbejdereExtraData currentExtra;
    // The year 9999 also passes the test for 2020 or later, so the transition year counts as gross
    // under "egen".
    if (m_extra->ReadCurrent(m_strSeNr, m_strCprNr, currentExtra))
        row.brutto = currentExtra.feriepengeUdbetaler == "egen" && row.aar >= 2020;

    CDateTime first;
    CDateTime last;
    CFerieAar::GetOptjeningsperiode(row.aar, first, last);
    const platform::db::Params params = {m_strSeNr, m_strCprNr, first, last};
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    const std::string sql = tabel.TableSql(kSelectPayRows);
    // The cache is given the same query and parameters as the read below; if one changes, the
    // other must follow.
    CTFCache cache(m_database, sql, params, false);
    std::vector<CMedarbejderData> rows;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset&) {
        CMedarbejderData m;
        tabel.ReadRow(m, &cache);
        // The rows are gathered before anything is computed, so that a read that breaks off midway
        // leaves row with its zero amounts.
        rows.push_back(m);
    });
    if (udfald == Laeseudfald::IkkeAabnet)
        return;
    // A year computed from some of its rows would be wrong: nothing is computed, as when
    // the rows cannot be opened, and the user is told.
    if (udfald == Laeseudfald::Laesefejl)
    {
        laesefejl::MeldTekst(m_database->GetDatabase(), CMedarbejdereTabel::kLaesefejl);
        return;
    }

    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const CMedarbejderData& m = rows[i];
        // These workers get their days summed over all the rows, by dates: a start and end 14 days
        // apart add 14 * 0,07 = 0,98 day. Others get theirs once, from the newest row.
        const bool loesUdenDage = m.afloen_periode == kLoesarbejder && !m.bangivdage;
        // The newest row carries the totals up to the period before it, so adding its own amount
        // gives the whole: 500 on top of 4.500 makes 5.000. Adding older rows as well would count
        // them twice.
        if (i == 0)
        {
            if (!loesUdenDage)
                row.dage = m_vaerktoej.GetOptjenteFeriedageKvartal(m, true, row.aar, 1);
            // Each pay row is judged by its own period's scheme, read into a fresh record.
            CMedarbejdereExtraData extra;
            // A pay period without an extra row of its own is judged by the employee's current
            // one.
            if (!m_extra->ReadBySlutdato(m_strSeNr, m_strCprNr, m.slutdato, extra))
                extra = currentExtra;
            if (extra.feriepengeUdbetaler == "egen" && row.aar >= 2020)
            {
                row.godtg = m.feriepenge + m.feriepenge_til_dato_sidste_periode;
                row.brutto = true;
            }
            else
            {
                row.godtg = m.bogf_ferie + m.feriepes_til_dato_sidste_periode;
                row.brutto = false;
            }
        }
        // A casual worker without stated days earns 0,07 day per day of each pay period.
        if (loesUdenDage)
            row.dage += std::floor(m.slutdato.GetOleDate() - m.startdato.GetOleDate()) * 0.07;
    }
}

void CFerieData::OnFjernAar()
{
    const platform::db::CAendring aendringsnavn("CFerieData::OnFjernAar", m_blik);
    // The button is turned off too, as the answer will be the same for as long as this year is
    // selected.
    if (CurrentOptjeningsaar() == m_nAar)
    {
        m_knapper.fjernAar = false;
        ui::Message("Det aktuelle optjeningsår kan ikke fjernes", ui::Buttons::Ok,
                    ui::Icon::Information, "Information");
        return;
    }
    // This counts the rows on screen; write-downs added elsewhere since then are caught by SomVist
    // inside the transaction.
    if (!IsOldAct() && m_raekker.size() >= 2)
    {
        m_knapper.fjernAar = false;
        ui::Message("Året kan ikke fjernes da det indeholder nedskrivninger af ferie",
                    ui::Buttons::Ok, ui::Icon::Information, "Information");
        return;
    }
    const std::string question = platform::text::Format(
        "Fjern opsparet ferie for %s for året %d ?", m_strNavn.c_str(), m_nAar);
    if (ui::Message(question, ui::Buttons::YesNoCancel, ui::Icon::Warning, "Advarsel",
                    ui::Default::No) !=
        ui::Answer::Yes)
        return;
    // The year goes only as the list showed it: a write-down added from another
    // workstation meanwhile is not removed with it.
    CFerieregnskabTabel& tabel = *m_regnskab;
    bool aendret = false;
    const bool fjernet = tabelrows::InTransaction(m_database, CFerieregnskabTabel::kTableName, [&] {
        // The check and the delete share one transaction, and the delete does not run when the
        // check fails. Only -1 counts as a failed delete; no rows deleted is still a success.
        return SomVist(aendret)
               && tabel.ExecuteCount(tabel.TableSql(kDeleteAar), {m_strSeNr, m_strCprNr, m_nAar})
                      != -1;
    });
    // Told after the transaction has ended, so that it is not held open while the message waits
    // for the user.
    if (aendret)
        FortaelAendret();
    if (!fjernet)
        return;
    if (m_selectedAar >= 0 && m_selectedAar < static_cast<int>(m_aarListe.size()))
        m_aarListe.erase(m_aarListe.begin() + m_selectedAar);
    // After the erase the old index points at the next year or past the end, so it is dropped
    // before a new one is chosen.
    m_selectedAar = -1;
    if (m_aarListe.empty())
        ClearFerieListe();
    else
        SelectAar(static_cast<int>(m_aarListe.size()) - 1);
}
