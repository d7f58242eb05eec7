/*
 * Fills an employee's holiday card for one year from three sources in a fixed order. The ledger
 * gives days and net pay, the pay rows fill what is still 0 and add the other amounts, and the
 * text and total of the allowance lines finally replace gross pay, percent and entitled pay.
 * SetKey must come before the other calls, as the queries use its members. Load and Compute share
 * the flag m_laesefejl, which each of them resets, so it speaks only of the latest of the two.
 */
#include "holiday/CEFeriekortBeregner.h"

#include "holiday/CFerieregnskabTabel.h"
#include "data/Laesefejl.h"
#include "holiday/SHFritvalgSaldi.h"

#include "data/CSettings.h"
#include "employees/CTillaegFradragTabel.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <cstdlib>

using platform::CDateTime;
using platform::db::CDaoException;

namespace
{
// A row belongs to the year of its dispdato when brugdisp is -1, otherwise to that of its
// slutdato. The descending order matters: ApplyPayRows takes the year's running totals from the
// first row.
constexpr const char* kSelectPayRows =
    "select * from %s where se_nr=? and cpr_nr=? and ((Year(dispdato) = ? and brugdisp=-1) "
    "or (Year(slutdato) = ? and brugdisp=0)) order by slutdato desc";
// Kode 1 holds the gross lines and kode 4 the net lines. There is no ordering, so with several
// matches the one read last counts.
constexpr const char* kSelectLines =
    "select id, kode, text, total from %s where se_nr=? and cpr_nr=? and slutdato >= ? and "
    "slutdato <= ? and (kode=1 or kode=4)";

std::string Without(std::string text, char c)
{
    std::erase(text, c);
    return text;
}

std::string Replace(std::string text, char from, char to)
{
    for (char& c : text)
        if (c == from)
            c = to;
    return text;
}

/// The number at the start of the text with '.' as the decimal point; reading stops at
/// the first character that cannot continue it.
double LeadingNumber(const std::string& text)
{
    // Text without a leading number gives 0, which the callers reject with their test for above 0.
    return std::strtod(text.c_str(), nullptr);
}
} // namespace

// The settings are held by reference and must outlive this object.
CEFeriekortBeregner::CEFeriekortBeregner(CLoenDatabase* database, const CSettings& settings)
    : m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_tillaeg(std::make_unique<CTillaegFradragTabel>(database)),
      m_regnskab(std::make_unique<CFerieregnskabTabel>(database)),
      m_kort(std::make_unique<CEFeriekortTabel>(database)), m_settings(settings),
      m_vaerktoej(database)
{
}

CEFeriekortBeregner::~CEFeriekortBeregner() = default;

void CEFeriekortBeregner::SetKey(const std::string& cprNr, const std::string& seNr, int aar)
{
    m_cprNr = cprNr;
    m_seNr = seNr;
    m_aar = aar;
}

bool CEFeriekortBeregner::Load(CEFeriekortData& card)
{
    // The key is set before the look-up, so a card that is not found still carries it.
    card.cpr_nr = m_cprNr;
    card.se_nr = m_seNr;
    card.aar = m_aar;
    CEFeriekortData stored;
    m_laesefejl = false;
    if (!m_kort->Find(m_cprNr, m_seNr, m_aar, stored, &m_laesefejl))
        return false;
    card = stored;
    return true;
}

bool CEFeriekortBeregner::Save(const CEFeriekortData& card, bool asNew,
                               const fletning::Laest<CEFeriekortData>* somLaest, bool* aendret)
{
    return m_kort->Save(card, asNew, somLaest, aendret);
}

// False means a failed read only. A year without entries returns true and leaves the zeros for
// ApplyPayRows to fill.
bool CEFeriekortBeregner::ReadFerieregnskab(CEFeriekortData& card)
{
    CFerieregnskabArray rows;
    if (!m_regnskab->SelectAar(m_cprNr, m_seNr, m_aar, rows))
        return false;
    if (rows.empty())
        return true;
    // The first entry of the year is the holiday statement.
    card.Netto_feriepenge_beloeb = rows.front().godtg;
    card.Feriedage_ialt = rows.front().dage;
    return true;
}

bool CEFeriekortBeregner::Compute(CEFeriekortData& card)
{
    card.Clear();
    m_laesefejl = false;
    // Every read failure counts, also one a table swallowed: a scheme that could not be
    // read is not taken for none.
    const laesefejl::CFejlTaeller fejl(m_medarbejdere->GetLoenDatabase()->GetDatabase());
    CMedarbejdereExtraData extra;
    // Without a current extra row the employee is under no fund.
    const bool acf = m_extra->ReadCurrent(m_seNr, m_cprNr, extra) &&
                     extra.feriepengeUdbetaler == "acf";
    if (!ReadFerieregnskab(card))
        m_laesefejl = true;
    // The order counts: this fills days and net pay only where the ledger left 0, and the lines
    // afterwards overwrite what the pay rows gave.
    const bool procentOk = ApplyPayRows(card);
    ApplyFeriegodtgoerelseLinjer(card);
    if (fejl.Fejlet())
        m_laesefejl = true;
    // Outside the fund the allowance amounts are cleared, while the SH and Fritvalg amounts stay
    // and still count in the net total below.
    if (!acf)
    {
        for (double* amount :
             {&card.Ferieberettiget_loen_beloeb, &card.Feriedage_ialt,
              &card.Feriegodtgoerelse_procent, &card.Sygeferiegodtgoerelse_beloeb,
              &card.Feriepenge_pr_dag_beloeb, &card.Feriegodtgoerelse_ialt_beloeb,
              &card.Afregnet_AMbidrag_beloeb, &card.Skattegrundlag_Feriegodtgoerelse_beloeb,
              &card.Afregnet_Askat_beloeb, &card.Netto_feriepenge_beloeb})
            *amount = 0.0;
    }
    // Runs after the lines and the clearing, so it uses the final figures: 12500 over 25 days
    // gives 500 a day. The test on days also avoids a division by 0.
    card.Feriepenge_pr_dag_beloeb =
        card.Ferieberettiget_loen_beloeb > 0.0 && card.Feriedage_ialt > 0.0
            ? RoundBeloeb(card.Feriegodtgoerelse_ialt_beloeb / card.Feriedage_ialt)
            : 0.0;
    card.Netto_til_ferie_ialt_beloeb =
        card.SH_Fritvalgoverskud_netto_beloeb + card.Netto_feriepenge_beloeb;
    return procentOk;
}

// The newest row gives the running totals and the percentage; the settled AM contribution and
// A-tax are summed over all rows read. Returns false only when the newest row and the settings
// both have percentage 0, so a year without rows returns true.
bool CEFeriekortBeregner::ApplyPayRows(CEFeriekortData& card)
{
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    bool procentOk = true;
    bool first = true;
    const Laeseudfald udfald =
        tabel.Laes(tabel.TableSql(kSelectPayRows), {m_seNr, m_cprNr, m_aar, m_aar})
            .ForHver([&](CTabelRecordset&) {
        CMedarbejderData m;
        tabel.ReadRow(m, nullptr);
        if (first)
        {
            first = false;
            if (card.Feriedage_ialt == 0.0)
                card.Feriedage_ialt = m_vaerktoej.GetOptjenteFeriedage(
                    m, m_aar, CDateTime(m_aar, 1, 1), CDateTime(m_aar, 12, 31));
            if (card.Netto_feriepenge_beloeb == 0.0)
                card.Netto_feriepenge_beloeb = m.feriepes_til_dato;
            // The employee's own percentage goes before the program's.
            const double p =
                m.egen_ferie_pct != 0.0 ? m.egen_ferie_pct : m_settings.feriepenge_pct;
            card.Feriegodtgoerelse_procent = p;
            // Both percentages 0: no holiday-entitled pay can be derived.
            procentOk = p != 0.0;
            // Works backwards from the allowance: 12500 at 12.5 percent gives 12500 * 100 / 12.5 =
            // 100000 in entitled pay.
            card.Ferieberettiget_loen_beloeb =
                procentOk ? RoundBeloeb(m.feriepenge_til_dato * 100.0 / p) : 0.0;
            card.Feriegodtgoerelse_ialt_beloeb = m.feriepenge_til_dato;
            const SHFritvalgSaldi saldi(m);
            card.SH_Fritvalgoverskud_beloeb = RoundBeloeb(saldi.fvBrutto + saldi.shBrutto);
            card.AMbidrag_beloeb = RoundBeloeb(m.fv_ubeskat_ambi + m.fv_beskat_ambi +
                                               m.sh_ubeskat_ambi + m.sh_beskat_ambi);
            card.Askat_beloeb = RoundBeloeb(m.fv_ubeskat_a_skat + m.fv_beskat_a_skat +
                                            m.sh_ubeskat_a_skat + m.sh_beskat_a_skat);
            card.SH_Fritvalgoverskud_netto_beloeb =
                RoundBeloeb(m.fv_ubeskat_til_udbetaling + saldi.fvNetto +
                            m.sh_ubeskat_til_udbetaling + saldi.shNetto);
            // Without contribution and tax the base is 0 and not the net amount. Otherwise net
            // 5000, contribution 800 and tax 4200 give 10000.
            card.Skattegrundlag_SH_Fritvalg_beloeb =
                card.AMbidrag_beloeb == 0.0 && card.Askat_beloeb == 0.0
                    ? 0.0
                    : card.SH_Fritvalgoverskud_netto_beloeb + card.AMbidrag_beloeb +
                          card.Askat_beloeb;
        }
        card.Afregnet_AMbidrag_beloeb =
            RoundBeloeb(card.Afregnet_AMbidrag_beloeb + m.bogf_ambi_ferie);
        card.Afregnet_Askat_beloeb =
            RoundBeloeb(card.Afregnet_Askat_beloeb + m.bogf_ferie_a_skat);
        // Set again for each row, so that after the last one it holds the complete sums.
        card.Skattegrundlag_Feriegodtgoerelse_beloeb = card.Afregnet_Askat_beloeb +
                                                       card.Netto_feriepenge_beloeb +
                                                       card.Afregnet_AMbidrag_beloeb;
    });
    // No row was seen here, so nothing is known about the percentage and no warning is due.
    if (udfald == Laeseudfald::IkkeAabnet)
        return true;
    if (udfald == Laeseudfald::Laesefejl)
        m_laesefejl = true;
    // Stands after the loop so that the message box does not open while the rows are being read.
    if (!procentOk)
        platform::ui::Warning("Feriepengeprocenten er 0 for både medarbejderen og programmet. "
                              "Den ferieberettigede løn sættes til 0.");
    return procentOk;
}

// Finds the year's allowance lines by their text and takes the gross total, percent and entitled
// pay from the gross line. A text such as "Feriegodtgørelse for 2023 (12,5% af 100.000,00)" gives
// 12.5 and 100000. A text that does not have this form still gives its total, but leaves percent
// and pay as they were.
void CEFeriekortBeregner::ApplyFeriegodtgoerelseLinjer(CEFeriekortData& card)
{
    CTillaegFradragTabel& tabel = *m_tillaeg;
    std::string bruttoTekst;
    double brutto = 0.0;
    double netto = 0.0;
    const std::string bruttoNoegle = platform::text::Format("Feriegodtgørelse for %d", m_aar);
    const std::string nettoNoegle =
        platform::text::Format("Netto-feriegodtgørelse for %d", m_aar);
    // The lines may be paid out in a neighbouring year: for 2023 those from 1 January 2022 to 31
    // December 2024 are searched, and the year in the text decides.
    const Laeseudfald udfald =
        tabel
            .Laes(tabel.TableSql(kSelectLines),
                  {m_seNr, m_cprNr, CDateTime(m_aar - 1, 1, 1), CDateTime(m_aar + 1, 12, 31)})
            .ForHver([&](CTabelRecordset& rs) {
        const int kode = static_cast<int>(rs.GetFieldValue("kode").AsLong());
        const std::string text = rs.GetFieldValue("text").AsText();
        const double total = rs.GetFieldValue("total").AsDouble();
        if (kode == 1 && text.find(bruttoNoegle) != std::string::npos)
        {
            bruttoTekst = text;
            brutto = total;
        }
        else if (kode == 4 && text.find(nettoNoegle) != std::string::npos)
            netto = total;
    });
    if (udfald == Laeseudfald::IkkeAabnet)
        return;
    // Lines found before the failure are still used below; the flag marks the card as incomplete.
    if (udfald == Laeseudfald::Laesefejl)
        m_laesefejl = true;

    if (brutto != 0.0)
    {
        card.Feriegodtgoerelse_ialt_beloeb = brutto;
        // Positions count characters, so that "ø" counts once.
        const std::size_t length = platform::text::Length(bruttoTekst);
        auto charAt = [&](std::size_t i) { return platform::text::Mid(bruttoTekst, i, 1); };
        // a becomes the first "(" and b the first ")" at position 35 or later, so an earlier
        // closing parenthesis is passed over.
        std::size_t a = std::string::npos, b = std::string::npos;
        for (std::size_t i = 0; i < length && (a == std::string::npos || b == std::string::npos);
             ++i)
        {
            const std::string c = charAt(i);
            if (a == std::string::npos && c == "(")
                a = i;
            if (b == std::string::npos && i >= 35 && c == ")")
                b = i;
        }
        // "Feriegodtgørelse for 2023" fills positions 0 to 24, so a parenthesis after it and a
        // space stands at 26.
        if (a != std::string::npos && b != std::string::npos && a > 25 && b > 35)
        {
            // The length b - a takes the closing parenthesis along; LeadingNumber stops at it.
            const std::string del = platform::text::Mid(bruttoTekst, a + 1, b - a);
            const std::size_t d = del.find('%');
            const std::size_t e = del.find("af ");
            if (d != std::string::npos && e != std::string::npos && d > 0 && e > d)
            {
                const std::string procent = platform::text::Trim(del.substr(0, d));
                const std::string beloeb = platform::text::Trim(del.substr(e + 2));
                if (!procent.empty())
                {
                    const double p = LeadingNumber(Replace(procent, ',', '.'));
                    if (p > 0.0 && p < 100.0)
                        card.Feriegodtgoerelse_procent = p;
                }
                if (!beloeb.empty())
                {
                    // The thousands points must go before the comma becomes a point: "100.000,00)"
                    // turns into "100000.00)", read as 100000.
                    const double l = LeadingNumber(Replace(Without(beloeb, '.'), ',', '.'));
                    if (l > 0.0)
                        card.Ferieberettiget_loen_beloeb = l;
                }
            }
        }
    }
    // The net line is the last resort, used only when neither the ledger nor the pay row gave a
    // net amount.
    if (netto != 0.0 && card.Netto_feriepenge_beloeb == 0.0)
        card.Netto_feriepenge_beloeb = netto;
}
