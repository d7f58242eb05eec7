/*
 * Keeps 32 year-to-date totals of one employee and turns each correction into a shift of the
 * column behind it. Aabn finds the years, Load reads one year's row and fills m_vaerdier from
 * Beregn, the caller edits those values through Vaerdier(), and Gem compares them with
 * Beregn(m_record) to see what changed. LaesRaekke sets m_record, m_laest, m_raekkeId and m_blik
 * together, and Gem relies on the four describing the same row. Udskriv prints m_vaerdier, so
 * entries not yet stored are on the paper too.
 */
#include "payslips/CAarstotaler.h"

#include "companies/CFirmaData.h"
#include "data/Blik.h"
#include "data/Laesefejl.h"
#include "data/MedarbejdereColumns.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/VisteRaekker.h"
#include "print/CUdskrift.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>

namespace text = platform::text;
namespace ui = platform::ui;
using M = CMedarbejderData;
using platform::CDateTime;

namespace
{

constexpr const char* kIkkeGemt = "Årstotalerne kunne ikke gemmes. De gemte tal vises nu.";
constexpr const char* kIkkeLaest =
    "Årstotalerne kan ikke gemmes, da lønperioden ikke kunne læses fra databasen.";

constexpr const char* kPeriodeBorte =
    "Lønperioden findes ikke længere (ændret fra en anden arbejdsstation). Årstotalerne er "
    "ikke gemt.";
constexpr const char* kAendretAndetSted =
    "Årstotalerne er blevet ændret fra en anden arbejdsstation, efter at de blev hentet frem "
    "her.\nÆndringerne herfra er ikke gemt, så de ikke overskriver den andens. De gemte tal "
    "vises nu.";

// The column and the caption of this total change with the year, so GetKolonne, Gem and Udskriv
// single it out by this index. Beregn has it as case 29.
constexpr std::size_t kTelefon = 29; // edit 1060

// The position in this table is the index i of kModtagere, m_vaerdier, the values in kUdskriftPost
// and the cases of Beregn, so a total that is added or moved must be moved in all of them. The
// edit number is 1031 plus the index: 1061 is index 30.
const std::array<CAarstotaler::Post, CAarstotaler::kAntal> kPoster = {{
    {1031, "Udbetalt løn"},
    {1032, "Arbejdsmarkedsbidrag"},
    {1033, "Løn"},
    {1034, "Særlig pensionsops. 1%"},
    {1035, "A-indkomst"},
    {1036, "Jubilæumsgratiale"},
    {1037, "A-skat"},
    {1038, "Fratrædelsesgodtgørelse"},
    {1039, "B-indkomst"},
    {1040, "Pensionsordning"},
    {1041, "Lønmodtagers ATP"},
    {1042, "Arbejdsmarkedspension"},
    {1043, "Feriepenge inden skat"},
    {1044, "Anden pensionsordning"},
    {1045, "Feriepenge efter skat"},
    {1046, "Særlig indkomst"},
    {1047, "Ubeskattet SH"},
    {1048, "Kost og logi"},
    {1049, "Beskattet SH"},
    {1050, "Bestyrelseshonorar"},
    {1051, "Tillæg efter skat"},
    {1052, "Værdi af fri bil"},
    {1053, "Fradrag efter skat"},
    {1054, "Sundhedsforsikring"},
    {1055, "Kørselsgodtgørelse"},
    {1056, "Dagpenge + øvrig indkomst, der ikke skal beregnes arbejdsmarkedsbidrag af (S74 "
           "punkt 14)"},
    {1057, "Kørte kilometer"},
    {1058, "B-indkomst, hvoraf der ikke skal beregnes AM og SP"},
    {1059, "Antal arbejdstimer"},
    {1060, "Værdi af multimedie"},
    {1061, "Ubeskattet Fritvalg"},
    {1062, "Beskattet Fritvalg"},
}};

/// The receiving column of each total but 1060, in the order of kPoster.
constexpr double M::*kModtagere[CAarstotaler::kAntal] = {
    &M::udbetaling_til_dato_sidste_periode,
    &M::ambi_til_dato_sidste_periode,
    &M::ferie_lon_til_dato_sidste_periode,
    &M::mp_til_dato_sidste_periode,
    &M::a_indkomst_til_dato_sidste_periode,
    &M::jubigrat_til_dato_sidste_periode,
    &M::a_skat_til_dato_sidste_periode,
    &M::fratraed_godtg_til_dato_sidste_periode,
    &M::b_indkomst_til_dato_sidste_periode,
    &M::kapitalpension_til_dato_sidste_periode,
    &M::atp_til_dato_sidste_periode,
    &M::amp_til_dato_sidste_periode,
    &M::feriepenge_til_dato_sidste_periode,
    &M::pens_til_dato_sidste_periode,
    &M::feriepes_til_dato_sidste_periode,
    &M::saerlig_indkomst_til_dato_sidste_periode,
    &M::sh_til_dato_sidste_periode,
    &M::kostlogi_til_dato_sidste_periode,
    &M::sh_beskat_til_dato_sidste_periode,
    &M::bestyr_til_dato_sidste_periode,
    &M::tillaeg_efter_skat_til_dato_sidste_periode,
    &M::fribil_til_dato_sidste_periode,
    &M::fradrag_efter_skat_til_dato_sidste_periode,
    &M::sundhed_til_dato_sidste_periode,
    &M::koersel_til_dato_sidste_periode,
    &M::ejambi_til_dato_sidste_periode,
    &M::kilometer_til_dato_sidste_periode,
    &M::b_indk_ejam_til_dato_sidste_periode,
    &M::timer_til_dato_sidste_periode,
    nullptr,
    &M::fv_til_dato_sidste_periode,
    &M::fv_beskat_til_dato_sidste_periode,
};

/// The printout's captions, in its own order.
const char* kUdskriftTekst[CAarstotaler::kAntal] = {
    "Udbetalt løn",          "Løn",
    "A-indkomst",            "A-skat",
    "B-indkomst",            "Lønmodtagers ATP",
    "Feriepenge inden skat", "Feriepenge efter skat",
    "Ubeskattet SH",         "Beskattet SH",
    "Ubeskattet Fritvalg",   "Beskattet Fritvalg",
    "Tillæg efter skat",     "Fradrag efter skat",
    "Kørselsgodtgørelse",    "Kørte kilometer",
    "Antal arbejdstimer",    "Arbejdsmarkedsbidrag",
    "Særlig pensionsopsparing 1%", "Jubilæumsgratiale",
    "Fratrædelsesgodtgørelse", "Pensionsordning",
    "Arbejdsmarkedspension", "Anden pensionsordning",
    "Særlig indkomst",       "Kost og logi",
    "Bestyrelseshonorar",    "Værdi af fri bil",
    nullptr,                 "Sundhedsforsikring",
    "Dagpenge + indkomst uden AM", "B-indkomst uden AM og SP"};

/// The edit of each printout line, by position in kPoster.
constexpr std::size_t kUdskriftPost[CAarstotaler::kAntal] = {
    0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 30, 31, 20, 22, 24, 26,
    28, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 29, 23, 25, 27};

} // namespace

const std::array<CAarstotaler::Post, CAarstotaler::kAntal>& CAarstotaler::Poster()
{
    return kPoster;
}

CAarstotaler::CAarstotaler(CLoenDatabase* database, std::string cprNr, std::string seNr)
    : m_medarbejdere(database), m_cprNr(std::move(cprNr)), m_seNr(std::move(seNr))
{
}

// Up to and including 2009 total 29 lives in the fritlf columns, from 2010 in the multimedie
// columns. GetKolonne and Beregn both ask here, so the total is corrected in the same set of
// columns it is read from. Without periods the answer is false whatever m_aar holds.
bool CAarstotaler::TelefonErFritlf() const
{
    return m_harPerioder && m_aar <= 2009;
}

// Tells Gem which column a correction of total i is moved into. The index must be 0 to 31, as
// kModtagere is read unchecked.
CAarstotaler::Kolonne CAarstotaler::GetKolonne(int i) const
{
    // The balances of untaxed SH and free choice may be negative.
    const bool gulv = i != 16 && i != 30;
    // Tested before the table is used, because kModtagere holds a null member pointer at index 29.
    if (static_cast<std::size_t>(i) == kTelefon)
        return {TelefonErFritlf() ? &M::fritlf_til_dato_sidste_periode
                                  : &M::multimedie_til_dato_sidste_periode,
                true};
    return {kModtagere[i], gulv};
}

double CAarstotaler::Beregn(int i) const
{
    return Beregn(m_record, i);
}

// The row is a parameter so that the same sums serve the row shown, the row as stored now (Gem)
// and a trial row (BeregnesAf). The year still comes from this object, through TelefonErFritlf.
// The result is unrounded; Load and Gem round it before showing or comparing.
double CAarstotaler::Beregn(const M& m, int i) const
{
    switch (i)
    {
    case 0: return m.udbetaling_til_dato;
    case 1: return m.ambi_til_dato;
    case 2: return m.ferie_lon_til_dato;
    // Two columns make this total, but a correction goes whole into mp_til_dato_sidste_periode.
    // With 500 and 20 the total is 520; entering 530 adds 10 to that column and leaves the mpf
    // columns alone.
    case 3: return m.mp_til_dato + m.mpf_til_dato;
    // The mpsyg amount is taken out: 20000 less 150 shows 19850. Entering 19900 adds 50 to
    // a_indkomst_til_dato_sidste_periode.
    case 4: return m.a_indkomst_til_dato - m.mpsyg_til_dato;
    case 5: return m.jubigrat_til_dato;
    case 6: return m.a_skat_til_dato;
    case 7: return m.fratraed_godtg_til_dato;
    case 8: return m.b_indkomst_til_dato;
    case 9: return m.kapitalpension_til_dato;
    case 10: return m.atp_til_dato;
    case 11: return m.amp_til_dato;
    case 12: return m.feriepenge_til_dato;
    case 13: return m.pens_til_dato;
    case 14: return m.feriepes_til_dato;
    case 15: return m.saerlig_indkomst_til_dato;
    case 16: return m.sh_til_dato;
    case 17: return m.kostlogi_til_dato;
    case 18: return m.sh_beskat_til_dato;
    case 19: return m.bestyr_til_dato;
    case 20: return m.tillaeg_efter_skat_til_dato;
    case 21: return m.fribil_til_dato;
    case 22: return m.fradrag_efter_skat_til_dato;
    case 23: return m.sundhed_til_dato;
    case 24: return m.koersel_til_dato;
    case 25: return m.ejambi_til_dato;
    case 26: return m.kilometer_til_dato;
    // This total and the next are added up here from the earlier periods' column and the row's own
    // amount, where the others read a to-date column. With 100 hours from before and 37 in the
    // period, total 28 is 137.
    case 27: return m.b_indk_ejam_til_dato_sidste_periode + m.b_indk_ejam;
    case 28: return m.timer_til_dato_sidste_periode + m.lontimer;
    case 29: return TelefonErFritlf() ? m.fritlf_til_dato : m.multimedie_til_dato;
    case 30: return m.fv_til_dato;
    case 31: return m.fv_beskat_til_dato;
    default: return 0;
    }
}

bool CAarstotaler::BeregnesAf(int i, const tabelkolonner::Kolonne<M>& kolonne) const
{
    // Found by moving the column and computing the to-date sums again
    // (CMedarbejderData::ComputeTilDato): the receiving column and the period's amounts the
    // total is made of, whatever terms each sum takes.
    const auto* felt = std::get_if<double M::*>(&kolonne.member);
    // A column whose member is not a double counts as part of no total, so another workstation's
    // change to it does not refuse a correction.
    if (felt == nullptr)
        return false;
    // A trial row of its own keeps the test away from m_record. The sums are computed once before
    // the column is moved, so that both results have been through the same calculation.
    M proeve;
    proeve.ComputeTilDato();
    const double foer = Beregn(proeve, i);
    // For total 28, raising lontimer raises the sum, so that column belongs to it; a column
    // outside the sum leaves the result equal. Testing for a difference also catches columns that
    // are subtracted.
    proeve.*(*felt) += 1.0;
    proeve.ComputeTilDato();
    return Beregn(proeve, i) != foer;
}

std::string CAarstotaler::TelefonCaption() const
{
    // The captions split the years finer than the columns do: 2009 gives "fri telefon", 2010 and
    // 2011 "multimedie" and 2012 "fri telefon m.m.", though all years from 2010 share the
    // multimedie columns.
    if (!m_harPerioder || (m_aar >= 2010 && m_aar <= 2011))
        return "Værdi af multimedie";
    return m_aar <= 2009 ? "Værdi af fri telefon" : "Værdi af fri telefon m.m.";
}

void CAarstotaler::Aabn()
{
    m_laest = m_medarbejdere.ReadCurrent(m_seNr, m_cprNr, m_record);
    // A current row without a start date holds no running period, so the latest one is tried in
    // its place. If that has no start date either, the employee counts as having no periods.
    if (m_laest && m_record.startdato.GetOleDate() == 0)
        m_laest = m_medarbejdere.ReadLatest(m_seNr, m_cprNr, m_record);
    m_harPerioder = m_record.startdato.GetOleDate() != 0;
    // Today's year stands for an employee without periods. Otherwise Load replaces it with a year
    // from the list.
    m_aar = platform::clock::Today().GetYear();
    m_aarListe.clear();
    if (m_harPerioder)
    {
        const std::string sql = m_medarbejdere.TableSql(
            "select * from %s where se_nr = ? and cpr_nr = ? order by slutdato desc");
        M row;
        const Laeseudfald udfald =
            m_medarbejdere.Laes(sql, {m_seNr, m_cprNr}).ForHver([&](CTabelRecordset&) {
                m_medarbejdere.ReadRow(row, nullptr);
                if (row.startdato.GetOleDate() == 0)
                    return;
                const int aar = row.GetDispSlutDato().GetYear();
                // A year with twelve monthly periods comes up twelve times but is listed once. The
                // rows arrive by falling end date, so the first one met decides the year's place
                // in the list.
                if (std::find(m_aarListe.begin(), m_aarListe.end(), aar) == m_aarListe.end())
                    m_aarListe.push_back(aar);
            });
        // The years read so far make the list, said to be short.
        if (udfald == Laeseudfald::Laesefejl)
            ui::Warning("Årene kunne ikke alle læses fra databasen.");
    }
    // Also called without periods, where it reads nothing more and only fills the values from the
    // row read above.
    Load(0);
}

// With an index outside the list, or without periods, m_record is shown as it stands. The values
// are filled again in either case, so entries that were not stored are dropped.
void CAarstotaler::Load(int index)
{
    if (m_harPerioder && index >= 0 && static_cast<std::size_t>(index) < m_aarListe.size())
    {
        // Set before the row is read: LaesRaekke builds its date limit from m_aar, and total 29
        // picks its column by it.
        m_aar = m_aarListe[static_cast<std::size_t>(index)];
        LaesRaekke(index);
        if (index == 0)
        {
            // The newest year is shown from the current row, which may have no start date although
            // the list is not empty. A failed read must not bring up this warning as well, hence
            // the test of m_laest.
            if (m_laest && m_record.startdato.GetOleDate() == 0)
                ui::Message(
                    "Vær opmærksom på, at året-til-dato-tallene er forhøjede, og dermed "
                    "misvisende.\nDet skyldes, at medarbejderen har fået afsluttet sin seneste "
                    "periode, og året-til-dato-tallene er beregnet, som om næste periode "
                    "allerede er startet.\nVælg evt. \"Genåben periode\" i Løn-vinduet for at "
                    "få vist tallene, som de var i seneste periode (det sletter dog ændringer, "
                    "foretaget siden perioden blev afsluttet).",
                    ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
        }
    }
    // Rounded just as in Gem, so that a value nobody touched compares exactly equal there and is
    // not taken for a correction.
    for (int i = 0; i < kAntal; ++i)
        m_vaerdier[static_cast<std::size_t>(i)] = m_fmt.Rounded(Beregn(i));
}

void CAarstotaler::LaesRaekke(int index)
{
    LaesRaekke([&] {
        if (index == 0)
            return m_medarbejdere.ReadCurrent(m_seNr, m_cprNr, m_record);
        // Older years show the newest row that begins no later than 31 December. For 2015 a start
        // on 1 December 2015 fits and one on 1 January 2016 does not. Rows with brugdisp -1 go by
        // dispdato instead, so the limit is bound twice.
        const CDateTime d(m_aar, 12, 31);
        const std::string sql = m_medarbejdere.TableSql(
            "select * from %s where se_nr = ? and cpr_nr = ? and ((brugdisp = 0 and "
            "startdato > 0 and startdato <= ?) or (brugdisp = -1 and dispdato > 0 and "
            "dispdato <= ?)) order by slutdato desc");
        return m_medarbejdere.ReadBySql(sql, {m_seNr, m_cprNr, d, d}, m_record);
    });
}

// Shared by the change of year and by the read back in Gem, which each pass their own query. The
// read transaction spans the look, the row and its id, so that all three describe one state of the
// database.
void CAarstotaler::LaesRaekke(const std::function<bool()>& laes)
{
    // Cleared first, so that a read that fails does not leave the id of the row shown before.
    m_raekkeId = 0;
    const platform::db::CReadTransaction laesning(
        m_medarbejdere.GetLoenDatabase()->GetDatabase());
    m_blik = blik::Laes(m_medarbejdere.GetLoenDatabase()->GetDatabase());
    m_laest = laes();
    if (!m_laest)
        return;
    try
    {
        // The id is looked up by the end date of the row just read, so this has to follow laes().
        const std::vector<platform::db::VistRaekke> viste = platform::db::LaesViste(
            m_medarbejdere.GetLoenDatabase()->GetDatabase(), CMedarbejdereTabel::kTableName,
            "se_nr = ? and cpr_nr = ? and slutdato = ?", {m_seNr, m_cprNr, m_record.slutdato});
        if (!viste.empty())
            m_raekkeId = viste.front().id;
    }
    catch (const platform::db::CDaoException&)
    {
        // A row not known by its id is not stored into.
        ui::Warning(kIkkeLaest);
        m_laest = false;
    }
}

void CAarstotaler::VaelgAar(int index)
{
    // Comes first because Load overwrites both the entered values and the row they are measured
    // against. A save that is refused does not hold back the change of year.
    Gem();
    Load(index);
}

void CAarstotaler::Gem()
{
    // Under the look of the row's read: the row another workstation wrote since is merged
    // total by total below, and written whole (no periods) only while no other did.
    const platform::db::CAendring aendringsnavn("CAarstotaler::Gem", m_blik);
    // Totals shown from a row that could not be read (told by the table) would be stored
    // over the real ones.
    if (!m_laest)
    {
        ui::Warning(kIkkeLaest);
        return;
    }
    // The totals the user changed, each with the total shown before.
    std::vector<std::pair<int, double>> aendrede;
    for (int i = 0; i < kAntal; ++i)
    {
        // Computed from m_record, which is still the row that was shown. The amount is kept beside
        // the index because ret must compare it with the stored row later.
        const double vist = m_fmt.Rounded(Beregn(i));
        if (m_vaerdier[static_cast<std::size_t>(i)] != vist)
            aendrede.emplace_back(i, vist);
    }
    // Indexes of the totals cut to 0. Filled by ret, emptied again when nothing was stored, and
    // listed for the user at the end.
    std::vector<int> rettet;
    // Moves each change into the row's receiving column: false, changing nothing, when a
    // changed total of the row is no longer the one shown.
    // A total is another workstation's only when another program changed a column it is
    // computed from after the look; one changed since only by this workstation's own
    // stores takes the user's total from what is stored now.
    const auto ret = [&](M& raekke) {
        // Without a row id there is no row to ask about; the list is then empty and no total is
        // refused.
        const std::vector<std::string> andre =
            m_raekkeId == 0 ? std::vector<std::string>{}
                            : platform::db::AndreFelter(
                                  m_medarbejdere.GetLoenDatabase()->GetDatabase(), m_blik,
                                  CMedarbejdereTabel::kTableName, m_raekkeId);
        const auto andens = [&](int i) {
            return std::any_of(andre.begin(), andre.end(), [&](const std::string& navn) {
                const auto* kolonne = medarbejdere::FindColumn(navn);
                return kolonne != nullptr && BeregnesAf(i, *kolonne);
            });
        };
        std::vector<double> nu;
        // Checks all changed totals before the first one is moved, so a refusal leaves the row
        // untouched even when only the last total is in conflict.
        for (const auto& [i, vist] : aendrede)
        {
            nu.push_back(m_fmt.Rounded(Beregn(raekke, i)));
            if (nu.back() != vist && andens(i))
                return false;
        }
        for (std::size_t n = 0; n < aendrede.size(); ++n)
        {
            const int i = aendrede[n].first;
            const Kolonne k = GetKolonne(i);
            double& modtager = raekke.*k.modtager;
            // The difference is taken against the total as stored now. Shown 1000, of which 700
            // from earlier periods, and entered 1200: 700 + 1200 - 1000 = 900. If this workstation
            // has since raised both by 50, 750 + 1200 - 1050 gives 900 again, and the total is
            // 1200 either way.
            modtager = m_fmt.Rounded(modtager + m_vaerdier[static_cast<std::size_t>(i)] - nu[n]);
            if (k.gulv && modtager < 0)
            {
                // The period's own amount already exceeds the total entered.
                modtager = 0;
                // With 700 from earlier periods, 300 in the period and 200 entered, the column
                // would be 700 + 200 - 1000 = -100. It is stored as 0 and the total becomes 300,
                // which the user must be told.
                rettet.push_back(i);
            }
        }
        return true;
    };
    if (aendrede.empty())
        return;
    bool gemt = false;
    if (m_harPerioder)
    {
        // The period's row read again in the write transaction: what another workstation
        // stored in it since it was shown is kept, and a total it changed refuses the
        // change.
        // The very row shown, still the employee's period with that end date: a row that
        // has its number and date now is another row.
        const std::string sql = m_medarbejdere.TableSql(
            "select * from %s where rowid = ? and se_nr = ? and cpr_nr = ? and slutdato = ?");
        const platform::db::Params noegle{m_raekkeId, m_seNr, m_cprNr, m_record.slutdato};
        const skrivefejl::CSkrivning skrivning(m_medarbejdere.GetLoenDatabase()->GetDatabase());
        std::string fejl;
        gemt = tabelrows::InTransaction(
            m_medarbejdere.GetLoenDatabase(), CMedarbejdereTabel::kTableName, [&] {
                // Only this local copy is corrected inside the transaction, so a refused or failed
                // save leaves m_record as it was shown.
                M raekke;
                const laesefejl::CFejlTaeller laesning(
                    m_medarbejdere.GetLoenDatabase()->GetDatabase());
                if (!m_medarbejdere.ReadBySql(sql, noegle, raekke))
                {
                    // A row that is gone and a read that failed both end here. The counter tells
                    // them apart, as the failed read has already been told by the table.
                    if (!laesning.Fejlet())
                        fejl = kPeriodeBorte;
                    return false;
                }
                if (!ret(raekke))
                {
                    fejl = kAendretAndetSted;
                    return false;
                }
                // The only columns written are the receiving ones, each computed again from
                // the row as stored now: another workstation's change of one is taken into
                // the sum (a total it moved was refused above), so the commit must not refuse
                // the row for it.
                platform::db::Kendt(m_medarbejdere.GetLoenDatabase()->GetDatabase(),
                                    CMedarbejdereTabel::kTableName, m_raekkeId);
                std::string skrivefejl;
                const bool skrevet = tabelrows::Save(
                    m_medarbejdere, false, sql, noegle, [&](CTabelRecordset& rs) {
                        return m_medarbejdere.WriteRow(raekke, rs, skrivefejl);
                    });
                if (!skrevet)
                    fejl = skrivning.Tekst(skrivefejl.empty() ? kIkkeGemt
                                                              : skrivefejl + "\n" + kIkkeGemt);
                return skrevet;
            });
        // Told after InTransaction has returned, so that no dialog waits for the user while the
        // write transaction is open.
        if (!fejl.empty())
            ui::Warning(fejl);
    }
    else if (ret(m_record) && m_medarbejdere.Save(m_record, false))
    {
        gemt = true;
    }
    else
    {
        ui::Error(m_medarbejdere.GetSaveError());
    }
    // Nothing stored: no amounts were put in place of those entered.
    if (!gemt)
        rettet.clear();
    // Read back, so that the totals shown are the stored ones.
    if (m_harPerioder)
        LaesRaekke([&] {
            // Going through LaesRaekke renews the row id and the look as well, so a second save
            // starts from what is stored now. This runs after a refusal too and puts the stored
            // totals in place of those entered.
            return m_medarbejdere.ReadBySql(
                m_medarbejdere.TableSql(
                    "select * from %s where se_nr = ? and cpr_nr = ? and slutdato = ?"),
                {m_seNr, m_cprNr, m_record.slutdato}, m_record);
        });
    else
        m_laest = m_medarbejdere.ReadCurrent(m_seNr, m_cprNr, m_record);
    if (!rettet.empty())
    {
        std::string tekst = "Følgende årstotaler er mindre end periodens egne beløb og kan ikke "
                            "gemmes som indtastet. Der er i stedet gemt periodens egne beløb:";
        // Beregn works on the row read back, so the amount named is the one actually stored.
        for (const int i : rettet)
            tekst += "\n"
                     + (i == static_cast<int>(kTelefon) ? TelefonCaption()
                                                         : std::string(kPoster[i].caption))
                     + ": " + m_fmt.Format(Beregn(i));
        ui::Message(tekst, ui::Buttons::Ok, ui::Icon::Warning, "Årstotaler");
    }
    for (int i = 0; i < kAntal; ++i)
        m_vaerdier[static_cast<std::size_t>(i)] = m_fmt.Rounded(Beregn(i));
}

void CAarstotaler::Udskriv(CUdskrift& w, int& page, int toOutput, const CFirmaData& firma)
{
    const int bredde = w.GetPrintableWidth();
    // The totals get a right bound at three quarters of the width, 1500 when the width is 2000,
    // while the heading lines use all of it.
    const int amountEdge = static_cast<int>(0.75 * bredde);
    w.PrintLine(text::Format("%s  %s\tudskrevet %s", numre::FormatSeNr(firma.se_nr).c_str(),
                             firma.navn.c_str(),
                             platform::clock::Today().Format("%d/%m %Y").c_str()),
                page, toOutput, 0, bredde);
    w.LineFeed(1.0, page);
    w.SelectBoldFont();
    // The row's own end date decides the year printed. The chosen year steps in when the row has
    // no end date.
    const int aar = m_record.slutdato.GetOleDate() != 0 ? m_record.slutdato.GetYear() : m_aar;
    w.PrintLine(text::Format("%s  %s\tÅr: %d          ",
                             numre::GetCprFoedselsdato(m_cprNr).c_str(),
                             m_record.navn.c_str(), aar),
                page, toOutput, 0, bredde);
    w.LineFeed(1.0, page);
    w.SelectNormalFont();
    w.LineFeed(1.0, page);
    for (std::size_t n = 0; n < static_cast<std::size_t>(kAntal); ++n)
    {
        const std::size_t i = kUdskriftPost[n];
        const std::string caption =
            i == kTelefon ? TelefonCaption() : std::string(kUdskriftTekst[n]);
        w.PrintLine(caption + "\t" + m_fmt.Format(m_vaerdier[i]), page, toOutput, 0,
                    amountEdge);
        w.LineFeed(1.0, page);
    }
}
