/*
 * Sums pay slips per employee over a period and writes them as a worksheet with one row per
 * employee and item. WriteFile reads the slips in employee order, collects each one through
 * AddPayItems and Add into a list of sums, and writes the list out when the employee changes. The
 * flag ok gathers failures along the way and is judged once after the reading. The workbook is
 * made in a temporary file that replaces the target only when it is complete.
 */
#include "bookkeeping/CEksportExcel.h"

#include "data/FilBesked.h"
#include "data/SkriveFejl.h"
#include "data/CFirmaSettings.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragData.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "print/PensionBeloeb.h"
#include "statistics/Godtgoerelse.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace ui = platform::ui;

namespace
{

constexpr const char* kFejl = "Der opstod en fejl ved dannelse af filen!";

// Closes the workbook on the early exits, where the result code does not matter. workbook_close
// both writes the file and frees the memory, so the temporary file has to be removed after the
// reset, not before.
struct WorkbookFri
{
    void operator()(lxw_workbook* w) const { workbook_close(w); }
};

std::string WithoutQuotes(std::string s)
{
    std::erase_if(s, [](char c) { return c == '"' || c == '\''; });
    return s;
}

/// The employee whose items are being summed.
struct Ansat
{
    // The number decides when a new employee begins. All four fields are overwritten by each slip,
    // so the rows show the name, department and group of the employee's last slip.
    std::string cpr;
    std::string navn;
    std::string afdeling;
    std::string gruppe;
};

} // namespace

CEksportExcel::CEksportExcel(CLoenDatabase* db, std::string seNr, const CFirmaSettings* firma)
    : m_db(db), m_seNr(std::move(seNr)), m_firma(firma)
{
}

// An empty string means the period is accepted; a period that starts and ends on the same date
// passes.
std::string CEksportExcel::CheckPeriod(const platform::CDateTime& fra,
                                       const platform::CDateTime& til)
{
    return fra > til ? "Fra-dato skal ligge før til-dato" : "";
}

// A sum is identified by kind and label together, so a supplement called "Løn" does not mix with
// the pay field of that name. New sums go to the end, which makes the order of first appearance
// the row order. Only a zero amount on the way in is skipped: 100 followed by -100 leaves a row
// with 0.
void CEksportExcel::Add(std::vector<Post>& sums, int kind, const std::string& label,
                        double amount)
{
    if (amount == 0.0)
        return;
    for (Post& p : sums)
        if (p.kind == kind && p.label == label)
        {
            p.amount += amount;
            return;
        }
    sums.push_back({kind, label, amount});
}

// Called once per slip, so every figure here is one slip's share and Add builds the period's
// total.
void CEksportExcel::AddPayItems(std::vector<Post>& s, const CMedarbejderData& m)
{
    // The income without AM contribution is taken out here, as it has its own row; the gross
    // income below adds it back.
    const double aIndkomst = godtgoerelse::GetAIndkomstExclGodtgoerelse(m) - m.ejambi +
                             m.fv_til_beskat + m.fv_ubeskat_til_beskat + m.feriepenge +
                             m.sh_til_beskat + m.sh_ubeskat_til_beskat;
    // The first entry counts slips: three slips of 1.0 sum to 3. The employee's ATP is taken as a
    // third of the whole, so 99 gives 297 in total. The two amounts for days off are rounded per
    // slip before they are summed, so the total matches the sum of the rounded slips. The labels
    // are also the keys Add merges on, so two entries with the same label would run together.
    const std::pair<const char*, double> items[] = {
        {"Antal lønafregninger", 1.0},
        {"Løn", m.ferie_lon},
        {"A-indkomst", aIndkomst},
        {"Bruttoindkomst", m.amp_egen + m.pens_egen + m.kapital_egen + m.atp + m.ejambi +
                               aIndkomst},
        {"A-skat", m.fv_beskat_a_skat + m.fv_ubeskat_a_skat + m.bogf_ferie_a_skat +
                       m.sh_beskat_a_skat + m.sh_ubeskat_a_skat + m.a_skat},
        {"AM-bidrag", m.fv_beskat_ambi + m.fv_ubeskat_ambi + m.bogf_ambi_ferie +
                          m.sh_beskat_ambi + m.sh_ubeskat_ambi + m.ambi},
        {"ATP medarbejder", m.atp},
        {"ATP ialt", m.atp * 3},
        {"Anden skattefri godtgørelse", m.rejse},
        {"Pensionsordning ialt", m.kapitalpension},
        {"Pensionsordning medarbejder", m.kapital_egen},
        {"Pensionsordning frivillig", pension::GetPensionBeloeb(m, 1)},
        {"Pensionsordning firma", m.kapital_firma},
        {"Anden pension ialt", m.pens},
        {"Anden pension medarbejder", m.pens_egen},
        {"Anden pension frivillig", pension::GetPensionBeloeb(m, 3)},
        {"Anden pension firma", m.pens_firma},
        {"Arbejdsmarkedspension (AMP) ialt", m.amp},
        {"Arbejdsmarkedspension (AMP) medarbejder", m.amp_egen},
        {"Arbejdsmarkedspension (AMP) frivillig", pension::GetPensionBeloeb(m, 2)},
        {"Arbejdsmarkedspension (AMP) firma", m.amp_firma},
        {"Kørselsgodtgørelse", m.koersel},
        {"Kørte kilometer", m.kilometer},
        {"B-indkomst", m.b_indkomst},
        {"B-indkomst uden AM", m.b_indk_ejam},
        {"Udbetalt løn", m.udbetaling},
        {"Optjente feriepenge brutto", m.feriepenge},
        {"Optjent SH brutto", m.sh},
        {"Optjent SH til beskatning og udbetaling", m.sh_ubeskat_til_beskat},
        {"Optjent SH til beskatning og opsparing", m.sh_til_beskat},
        {"Opsparet beskattet SH", m.sh_beskat},
        {"Opsparet SH til udbetaling", m.sh_beskat_til_udbetaling},
        {"A-conto løn", m.a_conto},
        {"Fradrag af tidl. a-conto løn", m.fradrag_a_conto},
        {"Fast løn", m.fast_lon},
        {"Timeløn", m.time_lon},
        {"Antal timer (timeløn)", m.antal_timer},
        {"Akkord løn", m.akkord_lon},
        {"ATP timer", m.atp_aud_timer},
        {"Løntimer (eIndkomst)", m.lontimer},
        {"FritValg antal timer", m.fritvalg_timer},
        {"Jubilæumsgratiale", m.jubigrat},
        {"Fratrædelsesgodtgørelse", m.fratraed_godtg},
        {"Særlig indkomst", m.saerlig_indkomst},
        {"Kost og logi", m.kostlogi},
        {"Bestyrelseshonorar", m.bestyr},
        {"Feriepenge netto", m.bogf_ferie},
        {"Negativ løn", m.negativ_lqn},
        {"A-indkomst uden AM træk", m.ejambi},
        {"Dagpenge", m.dagpenge},
        {"Værdi af fri bil", m.fribil},
        {"FritValg optjening", m.fv},
        {"Værdi af fri telefon m.m.", m.multimedie},
        {"Sundhedsforsikring", m.sundhed},
        {"Afholdte feriefridage", RoundBeloeb(m.feriefridageAfholdDage * m.feriefridageAfholdSats)},
        {"Udbetalte, ikke-afholdte feriefridage",
         RoundBeloeb(m.feriefridageUdbetalDage * m.feriefridageUdbetalSats)},
    };
    // Kind 1 marks these fixed items; the supplements and deductions in WriteFile use 0.
    for (const auto& [label, amount] : items)
        Add(s, 1, label, amount);
}

std::string CEksportExcel::CelleTekst(const std::string& tekst)
{
    // Control characters, U+FFFE and U+FFFF become blanks as in every file the program
    // writes: the sheet's XML may not hold them, and one would make the workbook unreadable.
    std::string celle = platform::text::ControlToBlank(tekst);
    // Whole characters of at most kCelleGraense bytes: within the limit whether it is
    // counted in characters or in bytes.
    if (celle.size() <= kCelleGraense)
        return celle;
    // Moves back to the start of a UTF-8 character, whose continuation bytes have the form
    // 10xxxxxx. If the limit falls between the two bytes of "ø", celle[n] is the second one, n
    // goes back by one and the whole letter is dropped. Reading celle[n] is within range because
    // the text is longer than the limit here.
    std::size_t n = kCelleGraense;
    while (n > 0 && (static_cast<unsigned char>(celle[n]) & 0xc0) == 0x80)
        --n;
    celle.resize(n);
    return celle;
}

bool CEksportExcel::WriteFile(const platform::CDateTime& fra, const platform::CDateTime& til,
                              const std::filesystem::path& path)
{
    // The library writes the file by its name: a unique temporary file made private
    // first keeps that mode when the library rewrites it.
    std::string pattern;
    // The call fills pattern with the name it made, so tmp can be set only afterwards.
    platform::file::CUniqueFd temp(platform::file::CreateTemporaryFor(path, pattern, 0600));
    const std::filesystem::path tmp = pattern;
    std::error_code ec;
    bool ok = temp.IsOpen();
    {
        // The block makes sure the workbook is closed before the file is renamed.
        std::unique_ptr<lxw_workbook, WorkbookFri> workbook(ok ? workbook_new(tmp.c_str())
                                                               : nullptr);
        lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook.get(), nullptr) : nullptr;
        if (!sheet)
        {
            workbook.reset();
            // The temporary file exists only if it could be opened, so only then is there one to
            // remove.
            if (ok)
                std::filesystem::remove(tmp, ec);
            ui::Message(kFejl, ui::Buttons::Ok, ui::Icon::Warning, "Fejl");
            return false;
        }
        lxw_format* beloeb = workbook_add_format(workbook.get());
        format_set_num_format(beloeb, "#,##0.00");
        lxw_row_t row = 0;
        // Once ok is false no more cells are written, and the failure is reported after the
        // reading. The row comes from the shared counter, so callers give only the column.
        auto text = [&](lxw_col_t col, const std::string& s) {
            // A string cell, never a formula, whatever the text begins with; cut to what a
            // cell holds.
            const std::string celle = CelleTekst(s);
            ok = ok
                 && worksheet_write_string(sheet, row, col, celle.c_str(), nullptr)
                        == LXW_NO_ERROR;
        };
        // The order must match the column numbers 0 to 5 used in writeEmployee.
        const char* heads[] = {"Fødselsdato", "Navn", "Afdeling", "Personalegruppe", "Felt",
                               "Beløb"};
        for (lxw_col_t c = 0; c < 6; ++c)
            text(c, heads[c]);
        ++row;

        std::vector<Post> sums;
        Ansat ansat;
        // Writes the sums under the employee in ansat and empties the list for the next one. An
        // employee whose items are all zero gets no row.
        auto writeEmployee = [&] {
            for (const Post& p : sums)
            {
                text(0, numre::GetCprFoedselsdato(ansat.cpr));
                text(1, ansat.navn);
                text(2, ansat.afdeling);
                text(3, ansat.gruppe);
                text(4, WithoutQuotes(p.label));
                ok = ok && worksheet_write_number(sheet, row, 5, p.amount, beloeb) ==
                               LXW_NO_ERROR;
                ++row;
            }
            sums.clear();
        };

        CMedarbejdereTabel tabel(m_db);
        // A slip is dated by startdato when brugdisp is 0 and by dispdato when it is -1, which is
        // why the period appears twice in the parameters. Sorting by cpr_nr is required: an
        // employee whose slips did not stand together would be written in several groups.
        const std::string sql = tabel.TableSql(
            "select * from %s where se_nr = ? and ((brugdisp = 0 and startdato >= ? and "
            "startdato <= ?) or (brugdisp = -1 and dispdato >= ? and dispdato <= ?)) "
            "order by cpr_nr, slutdato");
        const platform::db::Params params{m_seNr, fra, til, fra, til};
        // Built from the same query and parameters as the reading below, so it covers the same
        // slips.
        CTFCache cache(m_db, sql, params, false);
        bool any = false;
        const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset&) {
            CMedarbejderData m;
            tabel.ReadRow(m, &cache);
            // The finished employee must be written before ansat is overwritten with the new one.
            // The flag any holds this back on the first slip, when there is nothing to write.
            if (any && m.cpr_nr != ansat.cpr)
                writeEmployee();
            any = true;
            ansat.cpr = m.cpr_nr;
            ansat.navn = m.navn;
            // A negative number stands for no department and leaves the cell empty, as it does for
            // the staff group below.
            ansat.afdeling = m_firma && m.afdeling >= 0 ? m_firma->GetAfdelingNavn(m.afdeling)
                                                        : std::string();
            ansat.gruppe = m_firma && m.persgrp >= 0
                               ? m_firma->GetPersonalegruppeNavn(m.persgrp)
                               : std::string();
            AddPayItems(sums, m);
            // Seek finds this slip's supplements and deductions; GetFirst and GetLast are both
            // included in the range.
            if (cache.Seek(m.se_nr, m.cpr_nr, m.slutdato))
                for (int i = cache.GetFirst(); i <= cache.GetLast(); ++i)
                {
                    const CTillaegFradragData& tf = cache.GetAt(i);
                    // The quantity gets a row beside the amount: "Overtid" with 5 units and a
                    // total of 1000 gives "Overtid (antal)" 5 and "Overtid" 1000.
                    if (!tf.bKunTotal && tf.antal != 0.0)
                        Add(sums, 0, tf.text + " (antal)", tf.antal);
                    // Codes 2 and 4 count as deductions, so a total of 200 is added as -200.
                    Add(sums, 0, tf.text, tf.kode == 2 || tf.kode == 4 ? -tf.total : tf.total);
                }
        });
        // Inside the loop an employee is written only when the next one begins, so the last one is
        // still waiting here.
        if (udfald != Laeseudfald::Ok)
            ok = false;
        else if (any)
            writeEmployee();
        // Tested before the empty period, so a failed read is reported as an error and not as a
        // period without slips.
        if (!ok)
        {
            workbook.reset();
            std::filesystem::remove(tmp, ec);
            ui::Message(kFejl, ui::Buttons::Ok, ui::Icon::Warning, "Fejl");
            return false;
        }
        if (!any)
        {
            workbook.reset();
            std::filesystem::remove(tmp, ec);
            return FandtNoget(0, "Der er ingen lønafregninger i perioden.");
        }
        // release hands the workbook over so that the deleter does not close it a second time. The
        // close is what writes the file, so its result code has to be checked here.
        ok = workbook_close(workbook.release()) == LXW_NO_ERROR;
    }
    // Until this rename an existing file at the path is unchanged, and a failed close skips the
    // rename.
    ok = ok && platform::file::RenameOver(tmp, path);
    temp.Reset();
    if (!ok)
    {
        std::filesystem::remove(tmp, ec);
        ui::Message(skrivefejl::MedFilAarsag(kFejl, path), ui::Buttons::Ok, ui::Icon::Warning,
                    "Fejl");
        return false;
    }
    ui::Message("Filen er dannet og kan indlæses i Excel.");
    return true;
}
