/*
 * Builds the bookkeeping voucher for a selection of pay periods. BuildLines lays out the fixed
 * posting keys, adds each period's amounts to them through AddRow, merges the additions and
 * deductions in by text, and then gives the lines their account numbers from the company's
 * settings. The full list is m_alle and the lines with an amount are copied to m_beloeb, so an
 * account edited through SetAccount is written to both lists and to the settings. Lines are
 * appended, so Clear must come before a second BuildLines on the same object. BuildPerEmployee
 * repeats the build for one employee at a time and ends by building the whole voucher again.
 */
#include "bookkeeping/CBogfBilag.h"

#include "data/CFirmaSettings.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "employees/CTFCache.h"
#include "employees/CFerieAar.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <algorithm>

using platform::CDateTime;

namespace
{
// One fixed line of the voucher. The key must be spelled exactly as in AddRow, since amounts find
// their line by it.
struct FastNoegle
{
    const char* key;
    // Null when the text depends on the year; AddFixedKeys then supplies it.
    const char* label;
    int side;
};

constexpr int D = CBogfBilag::kDebet;
constexpr int K = CBogfBilag::kKredit;

// The fixed posting keys in voucher order; keys 55 and 56 get their labels by year.
const FastNoegle kNoegler[CBogfBilag::kFasteNoegler] = {
    {"fast_lon", "Fast løn", D},
    {"time_lon", "Timeløn", D},
    {"akkord_lon", "Akkordløn", D},
    {"a_skat", "A-skat", K},
    {"b_indkomst", "B-indkomst", D},
    {"kapital_egen", "Pensionsordning", K},
    {"kapital_debet", "Pensionsordning firma", D},
    {"kapital_kredit", "Pensionsordning firma", K},
    {"fv_til_kapital", "FritValg overført til pensionsordning", D},
    {"sh_til_kapital", "SH overført til pensionsordning", D},
    {"pens_egen", "Frivillig pensionsordning", K},
    {"pens_debet", "Frivillig pensionsordning firma", D},
    {"pens_kredit", "Frivillig pensionsordning firma", K},
    {"fv_til_pens", "FritValg overført til frivillig pension", D},
    {"sh_til_pens", "SH overført til frivillig pension", D},
    {"amp_egen", "Arbejdsmarkedspension AMP", K},
    {"amp_debet", "Arbejdsmarkedspension AMP firma", D},
    {"amp_kredit", "Arbejdsmarkedspension AMP firma", K},
    {"fv_til_amp", "FritValg overført til AM-pension", D},
    {"sh_til_amp", "SH overført til AM-pension", D},
    {"a_conto", "A-conto", D},
    {"fradrag_a_conto", "Fradrag, A-conto", K},
    {"jubigrat", "Jubilæumsgratiale", D},
    {"fratraed_godtg", "Fratrædelsesgodtgørelse", D},
    {"saerlig_indkomst", "Særlig indkomst", D},
    {"kostlogi_debet", "Kost og logi", D},
    {"kostlogi_kredit", "Fradrag, Kost og logi", K},
    {"bestyr", "Bestyrelseshonorar", D},
    {"atpdebet", "Virksomheds ATP", D},
    {"atpkredit", "Virksomheds ATP", K},
    {"atp", "Lønmodtagers ATP", K},
    {"dagpenge", "Ledighedsdagpenge", D},
    {"koersel", "Rejse-/kørselsgodtgørelse", D},
    {"ambi", "Arbejdsmarkedsbidrag", K},
    {"sh_ubeskat_til_beskat", "Optjent SH til beskatning og udbetaling", D},
    {"sh_til_beskat", "Optjent SH til beskatning og opsparing", D},
    {"sh_beskat", "Opsparet beskattet SH", K},
    {"sh_beskat_til_udbetaling", "Opsparet SH til udbetaling", D},
    {"bogf_negativ_lqn", "Negativ løn overført", D},
    {"negativ_lqn", "Negativ løn sidste periode", K},
    {"udbetaling", "Udbetaling", K},
    {"bogf_optj_ferie", "Optjente feriepenge", D},
    {"bogf_ferie", "Anviste feriepenge", K},
    {"mp+mpf", "SP (særlig pensionsopsparing)", K},
    {"mpsyg", "SP af sygedagpenge", K},
    {"fribil_debet", "Værdi af fri bil", D},
    {"fribil_kredit", "Fradrag, Værdi af fri bil", K},
    {"fritlf_debet", "Værdi af fri telefon", D},
    {"fritlf_kredit", "Fradrag, Værdi af fri telefon", K},
    {"offrest", "Offentlige restancer", K},
    {"fv_ubeskat_til_beskat", "Optjent Fritvalg til beskatning og udbetaling", D},
    {"fv_til_beskat", "Optjent Fritvalg til beskatning og opsparing", D},
    {"fv_beskat", "Opsparet beskattet Fritvalg", K},
    {"fv_beskat_til_udbetaling", "Opsparet Fritvalg til udbetaling", D},
    {"multimedie_debet", nullptr, D},
    {"multimedie_kredit", nullptr, K},
    {"felt50", "Værdi af fri helårsbolig", D},
    {"felt50_kredit", "Værdi af fri helårsbolig", K},
    {"felt51", "Værdi af fri sommerbolig", D},
    {"felt51_kredit", "Værdi af fri sommerbolig", K},
    {"felt52", "Værdi af fri lystbåd", D},
    {"felt52_kredit", "Værdi af fri lystbåd", K},
    {"felt53", "Værdi af fri medie-/radiolicens", D},
    {"felt53_kredit", "Værdi af fri medie-/radiolicens", K},
    {"felt55", "Værdi af andre personalegoder", D},
    {"felt55_kredit", "Værdi af andre personalegoder", K},
    {"sundhed_debet", "Sundhedsforsikring", D},
    {"sundhed_kredit", "Fradrag, Sundhedsforsikring", K},
    {"afhold_feriefridage", "Afholdte feriefridage", D},
    {"udbetal_feriefridage", "Udbetalte, ikke-afholdte feriefridage", D},
    {"indeholdte_fp", "Indeholdte bruttoferiepenge", K},
    {"stbededag", "Store bededag kompensation", D},
};

// Finds the account for a line. Fixed lines (kind 0) go by posting key, so a label that changes
// with the year still finds its account; the other kinds have no posting key and go by their text.
bool Matches(const CBogfSettings& entry, const CBogfLinie& line)
{
    if (entry.iType != line.kind)
        return false;
    return line.kind == 0 ? entry.sFeltNavn == line.postingKey : entry.sNavn == line.label;
}

// Stricter than Matches: used when storing, where the label counts for fixed keys too and the
// department must be the same.
bool SameEntry(const CBogfSettings& entry, const CBogfLinie& line, int department)
{
    return entry.iType == line.kind && entry.sNavn == line.label
           && entry.sFeltNavn == line.postingKey && entry.iAfdID == department;
}

// A transfer from the free-choice or S&H account goes to the pension its target names.
const char* TransferKey(int target, bool fritValg)
{
    // Target 2 gives fv_til_amp for free choice and sh_til_amp for S&H. Any other number than 1 to
    // 3 gives null, and AddRow then books no transfer.
    switch (target)
    {
    case 1:
        return fritValg ? "fv_til_kapital" : "sh_til_kapital";
    case 2:
        return fritValg ? "fv_til_amp" : "sh_til_amp";
    case 3:
        return fritValg ? "fv_til_pens" : "sh_til_pens";
    default:
        return nullptr;
    }
}
} // namespace

// The database and the company are borrowed and must outlive this object. The company may be null:
// the voucher is then built without account numbers.
CBogfBilag::CBogfBilag(CLoenDatabase* database, std::string seNr, CFirmaSettings* firma)
    : m_database(database), m_seNr(std::move(seNr)), m_firma(firma),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database))
{
}

// Defined here, where the table classes held by unique_ptr are complete types.
CBogfBilag::~CBogfBilag() = default;

// Empties the lines only; the selection and the date stay.
void CBogfBilag::Clear()
{
    m_alle.clear();
    m_beloeb.clear();
}

void CBogfBilag::AddFixedKeys()
{
    // The year comes from the selection, not from the single pay period, so one voucher has one
    // set of labels. 2011 still says multimedie, 2012 says fri telefon m.m.
    const bool multimedie = m_udvaelgelse.GetYear() <= 2011;
    for (const FastNoegle& n : kNoegler)
    {
        std::string label = n.label ? n.label : "";
        if (!n.label)
        {
            const bool kredit = n.side == kKredit;
            label = multimedie ? (kredit ? "Fradrag, Værdi af multimedie" : "Værdi af multimedie")
                               : (kredit ? "Fradrag, Værdi af fri telefon m.m."
                                         : "Værdi af fri telefon m.m.");
        }
        AddKey(label, n.key, 0, n.side);
    }
}

// Appends without looking for an existing line. A key added twice would get its amounts on both
// lines, because AddToKey does not stop at the first match.
void CBogfBilag::AddKey(const std::string& label, const std::string& postingKey, int kind,
                        int side)
{
    CBogfLinie line;
    line.kind = kind;
    line.label = label;
    line.postingKey = postingKey;
    line.debit = side == kDebet;
    m_alle.push_back(std::move(line));
}

// Adds to a line that AddFixedKeys has already made. An amount for an unknown key is dropped
// silently, so a new key must be put in the table as well.
void CBogfBilag::AddToKey(const std::string& postingKey, double amount)
{
    for (CBogfLinie& line : m_alle)
        if (line.kind == 0 && line.postingKey == postingKey)
            line.amount += amount;
}

// Merges by kind and text: 100 and 50 with the same text and kind become one line of 150, while
// the same text under another kind gets its own line.
void CBogfBilag::AddLine(const std::string& label, int kind, double amount)
{
    for (CBogfLinie& line : m_alle)
        if (line.kind == kind && line.label == label)
        {
            line.amount += amount;
            return;
        }
    CBogfLinie line;
    line.kind = kind;
    line.label = label;
    // The side follows the kind alone: 1 and 3 are debit, the rest credit. A negative amount stays
    // on that side with its sign.
    line.debit = kind == 1 || kind == 3;
    line.amount = amount;
    m_alle.push_back(std::move(line));
}

// The earning year is checked first, so periods before 2020 cost no extra read. When no extra row
// is read the answer is false.
bool CBogfBilag::OwnHolidayCards(const CMedarbejderData& m)
{
    if (CFerieAar::GetOptjeningsaar(m.slutdato) < 2020)
        return false;
    CMedarbejdereExtraData extra;
    return m_extra->ReadBySlutdato(m.se_nr, m.cpr_nr, m.slutdato, extra)
           && extra.feriepengeUdbetaler == "egen";
}

// Adds one pay period to the fixed lines. Called once per row, so the lines end as totals over the
// selection.
void CBogfBilag::AddRow(const CMedarbejderData& m)
{
    AddToKey("fast_lon", m.fast_lon);
    AddToKey("time_lon", m.time_lon);
    AddToKey("akkord_lon", m.akkord_lon);
    // Tax is withheld in several places in a period: on the pay, on the S&H and free-choice
    // amounts and on holiday pay. All of it is credited as one sum, as is the labour market
    // contribution under ambi.
    AddToKey("a_skat", m.a_skat + m.sh_ubeskat_a_skat + m.sh_beskat_a_skat + m.fv_ubeskat_a_skat
                           + m.fv_beskat_a_skat + m.bogf_ferie_a_skat);
    AddToKey("b_indkomst", m.b_indkomst + m.b_indk_ejam);
    AddToKey("kapital_egen", m.kapital_egen);
    // The firm's share is booked on both sides, as a cost and as an amount owed, while the
    // employee's own share is only credited. Own 500 and firm 1,000 give credits of 500 and 1,000
    // and a debit of 1,000.
    AddToKey("kapital_debet", m.kapital_firma);
    AddToKey("kapital_kredit", m.kapital_firma);
    // A transfer is the fixed amount plus the amount computed from the percentage.
    const double fv = m.fv_saldo_til_pens_beloeb + m.fv_til_pens_periode;
    if (fv != 0.0)
        if (const char* key = TransferKey(m.fv_til_pens_ordning, true))
            AddToKey(key, fv);
    const double sh = m.sh_saldo_til_pens_beloeb + m.sh_til_pens_periode;
    if (sh != 0.0)
        if (const char* key = TransferKey(m.sh_til_pens_ordning, false))
            AddToKey(key, sh);
    AddToKey("pens_egen", m.pens_egen);
    AddToKey("pens_debet", m.pens_firma);
    AddToKey("pens_kredit", m.pens_firma);
    AddToKey("amp_egen", m.amp_egen);
    AddToKey("amp_debet", m.amp_firma);
    AddToKey("amp_kredit", m.amp_firma);
    AddToKey("a_conto", m.a_conto);
    AddToKey("fradrag_a_conto", m.fradrag_a_conto);
    AddToKey("jubigrat", m.jubigrat);
    AddToKey("fratraed_godtg", m.fratraed_godtg);
    AddToKey("saerlig_indkomst", m.saerlig_indkomst);
    // Benefits in kind are debited and deducted again with the same amount, so they show on the
    // voucher without changing its balance. The free car, telephone and housing lines below work
    // alike.
    AddToKey("kostlogi_debet", m.kostlogi);
    AddToKey("kostlogi_kredit", m.kostlogi);
    AddToKey("bestyr", m.bestyr);
    // The employer pays twice the employee's ATP share.
    AddToKey("atpdebet", 2 * m.atp);
    // With an employee share of 99, 198 is debited and 198 credited for the firm, and 99 is
    // credited for the employee.
    AddToKey("atpkredit", 2 * m.atp);
    AddToKey("atp", m.atp);
    AddToKey("dagpenge", m.dagpenge);
    AddToKey("koersel", m.koersel + m.rejse);
    AddToKey("ambi", m.ambi + m.sh_ubeskat_ambi + m.sh_beskat_ambi + m.fv_ubeskat_ambi
                         + m.fv_beskat_ambi + m.bogf_ambi_ferie);
    AddToKey("sh_ubeskat_til_beskat", m.sh_ubeskat_til_beskat);
    AddToKey("sh_til_beskat", m.sh_til_beskat);
    AddToKey("sh_beskat", m.sh_beskat);
    AddToKey("sh_beskat_til_udbetaling", m.sh_beskat_til_udbetaling);
    // A negative payout is carried to the next period, not paid.
    if (m.udbetaling < 0.0)
        AddToKey("bogf_negativ_lqn", -m.udbetaling);
    AddToKey("negativ_lqn", m.negativ_lqn);
    // Together with the test above, a period lands on one of the two keys: 1,200 is credited as
    // udbetaling, while -300 is debited as 300 on bogf_negativ_lqn.
    if (m.udbetaling >= 0.0)
        AddToKey("udbetaling", m.udbetaling);
    AddToKey("bogf_optj_ferie", m.bogf_optj_ferie);
    AddToKey("bogf_ferie", m.bogf_ferie);
    AddToKey("mp+mpf", m.mp + m.mpf);
    AddToKey("mpsyg", m.mpsyg);
    AddToKey("fribil_debet", m.fribil);
    AddToKey("fribil_kredit", m.fribil);
    AddToKey("fritlf_debet", m.fritlf);
    AddToKey("fritlf_kredit", m.fritlf);
    AddToKey("offrest", m.lonindhold);
    AddToKey("fv_ubeskat_til_beskat", m.fv_ubeskat_til_beskat);
    AddToKey("fv_til_beskat", m.fv_til_beskat);
    AddToKey("fv_beskat", m.fv_beskat);
    AddToKey("fv_beskat_til_udbetaling", m.fv_beskat_til_udbetaling);
    AddToKey("multimedie_debet", m.multimedie);
    AddToKey("multimedie_kredit", m.multimedie);
    AddToKey("felt50", m.felt50);
    AddToKey("felt50_kredit", m.felt50);
    AddToKey("felt51", m.felt51);
    AddToKey("felt51_kredit", m.felt51);
    AddToKey("felt52", m.felt52);
    AddToKey("felt52_kredit", m.felt52);
    AddToKey("felt53", m.felt53);
    AddToKey("felt53_kredit", m.felt53);
    AddToKey("felt55", m.felt55);
    AddToKey("felt55_kredit", m.felt55);
    AddToKey("sundhed_debet", m.sundhed);
    AddToKey("sundhed_kredit", m.sundhed);
    // Rounded per period before it is added, so the voucher shows a sum of rounded amounts and not
    // a rounded sum.
    AddToKey("afhold_feriefridage",
             RoundBeloeb(m.feriefridageAfholdDage * m.feriefridageAfholdSats));
    AddToKey("udbetal_feriefridage",
             RoundBeloeb(m.feriefridageUdbetalDage * m.feriefridageUdbetalSats));
    // Gross holiday pay kept back: only from the 2020 holiday act, on the employer's own
    // holiday cards.
    if (OwnHolidayCards(m))
        AddToKey("indeholdte_fp", m.bogf_optj_ferie);
    AddToKey("stbededag", RoundBeloeb(m.stBedBeloeb));
}

// An empty cprNr takes the whole selection. Returns 0 when the voucher is built and -1 when it is
// not.
int CBogfBilag::BuildLines(const std::string& cprNr)
{
    // Zero means no date yet; the rows below replace it with the earliest dispdato among them.
    m_dato = CDateTime(0.0);
    // Must come before the rows are read, since AddRow only adds to lines that exist.
    AddFixedKeys();
    platform::db::Params params;
    std::string sql =
        m_udvaelgelse.BuildQuery(m_medarbejdere->GetTableName(), m_seNr, params);
    // An empty query means that the selection covers nothing. That is no failure: the fixed lines
    // stay at zero and m_beloeb gets nothing.
    if (!sql.empty())
    {
        if (!cprNr.empty())
        {
            // The query must end in its WHERE conditions for this to be appended, and the
            // parameter goes last to match the last question mark.
            sql += " AND cpr_nr = ?";
            params.push_back(cprNr);
        }
        // A voucher without one employee's pay, or with it computed without what could not
        // be read, would book the period short: any read that fails gives no voucher, and
        // the employees and the cause are named.
        const platform::db::CDaoDatabase& database = m_database->GetDatabase();
        // The count is compared again after the run, so that failures in the reads made beside the
        // main one, for the cache and the extra data, are caught as well.
        const unsigned long fejlFoer = database.FailureCount();
        laesefejl::CKoersel koersel(database);
        // Made from the same query and parameters as the rows, so it has to come after the
        // employee condition is added.
        CTFCache cache(m_database, sql, params, false);
        CMedarbejdereTabel& tabel = *m_medarbejdere;
        const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset&) {
            koersel.NaesteMedarbejder();
            CMedarbejderData m;
            tabel.ReadRow(m, &cache);
            if (m_dato.GetOleDate() == 0.0 || m.dispdato < m_dato)
                m_dato = m.dispdato;
            AddRow(m);
            // First to last, both included, are the addition and deduction lines of this very
            // period.
            if (cache.Seek(m.se_nr, m.cpr_nr, m.slutdato))
                for (int i = cache.GetFirst(); i <= cache.GetLast(); ++i)
                {
                    const CTillaegFradragData& tf = cache.GetAt(i);
                    AddLine(tf.text, tf.kode, RoundBeloeb(tf.total));
                }
            // Tested last in the row, after the reads for the period, so that a failure in any of
            // them names this employee.
            if (koersel.Fejlet())
                koersel.IkkeGjort(numre::FormatCprNr(m.cpr_nr) + "  " + m.navn);
        });
        // Returns without a message of its own, unlike a failure during reading below.
        if (udfald == Laeseudfald::IkkeAabnet)
            return -1;
        if (udfald == Laeseudfald::Laesefejl || database.FailureCount() != fejlFoer)
        {
            std::string tekst = std::string(CMedarbejdereTabel::kLaesefejl)
                                + " Bogføringsbilaget er ikke dannet.";
            // A failure need not belong to an employee; with nobody to name, only the cause is
            // given.
            if (!koersel.IkkeGjorte().empty())
                tekst += koersel.Rapport("Disse medarbejdere kunne ikke læses");
            else
                tekst += "\n\nÅrsag:\n" + laesefejl::Aarsag(database);
            platform::ui::Warning(tekst);
            return -1;
        }
    }
    // Waits until the rows are done, because AddLine creates lines along the way and they need
    // accounts too. The copies to m_beloeb come after it and so carry the accounts.
    ApplyAccounts();
    for (const CBogfLinie& line : m_alle)
        if (line.amount != 0.0)
            m_beloeb.push_back(line);
    return 0;
}

// The department when the selection is limited to exactly one, otherwise -1, the number that
// general accounts are stored under.
int CBogfBilag::GetOnlyDepartment() const
{
    if (m_udvaelgelse.useDepartments && m_udvaelgelse.departments.size() == 1)
        return m_udvaelgelse.departments.front();
    return -1;
}

// Gives each line the general account first and lets the department's own account replace it. If
// several entries match, the last one counts.
void CBogfBilag::ApplyAccounts()
{
    if (!m_firma)
        return;
    const bool oneDepartment = m_udvaelgelse.departments.size() == 1;
    for (CBogfLinie& line : m_alle)
    {
        for (const auto& entry : m_firma->bogfkntnumre)
            if (Matches(*entry, line))
                line.account = entry->sKnt;
        // With several departments a line holds amounts from more than one, so no single
        // department's account would fit it.
        if (!oneDepartment)
            continue;
        const int department = m_udvaelgelse.departments.front();
        for (const auto& entry : m_firma->bogfafdkntnumre)
            if (entry->iAfdID == department && Matches(*entry, line))
            {
                // Kept before it is overwritten: with 2210 in general and 2215 for the department,
                // account becomes 2215 and generalAccount 2210.
                line.generalAccount = line.account;
                line.departmentAccount = true;
                line.account = entry->sKnt;
            }
    }
}

void CBogfBilag::StoreAccount(const CBogfLinie& line, bool hadDepartment, int department)
{
    m_mappingChanged = true;
    if (!m_firma)
        return;
    auto& afd = m_firma->bogfafdkntnumre;
    // The line has gone back to the general account. A department entry left behind would win
    // again the next time ApplyAccounts runs.
    if (hadDepartment && !line.departmentAccount)
        std::erase_if(afd, [&](const auto& e) { return SameEntry(*e, line, department); });
    // Updates the entries that are the same, or appends one when there are none, so repeated edits
    // do not pile up duplicates.
    auto store = [&](auto& list, int id) {
        bool found = false;
        for (auto& e : list)
            if (SameEntry(*e, line, id))
            {
                e->sKnt = line.account;
                found = true;
            }
        if (!found)
            list.push_back(std::make_unique<CBogfSettings>(line.kind, line.label,
                                                           line.postingKey, line.account, id));
    };
    if (line.departmentAccount)
        store(afd, department);
    else
        store(m_firma->bogfkntnumre, -1);
}

// Takes the line as edited; hadDepartment tells whether it was department-specific before the
// edit.
void CBogfBilag::SetAccount(const CBogfLinie& edited, bool hadDepartment)
{
    StoreAccount(edited, hadDepartment, GetOnlyDepartment());
    // m_beloeb holds copies, so a change to one list would not show in the other.
    for (auto* list : {&m_alle, &m_beloeb})
        for (CBogfLinie& l : *list)
            if (l.kind == edited.kind && l.postingKey == edited.postingKey &&
                l.label == edited.label)
            {
                // A line that becomes department-specific keeps its general account, so
                // that unchecking the department shows it again.
                if (edited.departmentAccount && !l.departmentAccount)
                    l.generalAccount = l.account;
                l.account = edited.account;
                l.departmentAccount = edited.departmentAccount;
            }
}

// Lists the selected employees once each, in the order the query first gives them. An empty
// selection is a success with an empty list.
bool CBogfBilag::CollectCprNumbers(std::vector<std::string>& cprNumbers)
{
    cprNumbers.clear();
    platform::db::Params params;
    const std::string sql =
        m_udvaelgelse.BuildQuery(m_medarbejdere->GetTableName(), m_seNr, params);
    if (sql.empty())
        return true;
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset& rs) {
        const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
        // An employee with three periods in the selection comes three times. BuildLines takes all
        // periods of a number at once, so a repeat would book them again.
        if (std::find(cprNumbers.begin(), cprNumbers.end(), cpr) == cprNumbers.end())
            cprNumbers.push_back(cpr);
    });
    if (udfald == Laeseudfald::IkkeAabnet)
        return false;
    if (udfald == Laeseudfald::Laesefejl)
    {
        // A voucher per employee that leaves some out would not add up to the whole.
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejl);
        return false;
    }
    return true;
}

// Fills two parallel lists: dates[i] belongs to lines[i]. Lines without an amount are included,
// since they come from m_alle.
int CBogfBilag::BuildPerEmployee(std::vector<CBogfLinie>& lines,
                                 std::vector<platform::CDateTime>& dates)
{
    lines.clear();
    dates.clear();
    std::vector<std::string> cprNumbers;
    if (!CollectCprNumbers(cprNumbers))
        return -1;
    for (const std::string& cpr : cprNumbers)
    {
        // Without this the next employee's amounts would be added to the lines of the one before.
        Clear();
        if (BuildLines(cpr) == -1)
            return -1;
        CMedarbejderData current;
        std::string navn;
        // When there is no current record the name stays empty, and the lines are still booked.
        if (m_medarbejdere->ReadCurrent(m_seNr, cpr, current))
            navn = platform::text::Left(current.navn, 15);
        for (const CBogfLinie& line : m_alle)
        {
            CBogfLinie copy = line;
            // The prefix is put on the copy after accounts are assigned, because lines of other
            // kinds than 0 find their account by the plain label.
            copy.label = "Mirv " + navn + " " + line.label;
            lines.push_back(std::move(copy));
            dates.push_back(m_dato);
        }
    }
    // The loop leaves only the last employee's lines, so the whole voucher is built again and its
    // result returned.
    Clear();
    return BuildLines({});
}
