/*
 * Reads one company's pay rows of a year and turns them into an employee list, ten rounded totals
 * and printed yearly statements. One date condition, chosen by the basis, goes into every query
 * here, so the list, the totals and the statements follow the same meaning of "the year". LoadYear
 * must run first: it stores the year that the later reads use. Its list takes the latest row per
 * employee, while ReadEmployeeYear also sums dagpenge over the year for the statements that
 * UdskrivS74 draws.
 */
#include "taxreport/CAarsopgoerelse.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "employees/CTFCache.h"
#include "print/CUdskrift.h"
#include "statistics/Godtgoerelse.h"
#include "taxreport/Loenoplysningssedler.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace text = platform::text;
namespace ui = platform::ui;

CAarsopgoerelse::CAarsopgoerelse(CLoenDatabase* database, std::string seNr, int basis)
    : m_database(database), m_seNr(std::move(seNr)), m_basis(basis)
{
}

// The number of question marks depends on the basis: one for 1 and 2, two for the mixed form. The
// parameter lists of the callers must match it, so they pass the year twice when the basis is 0.
// The mixed form keeps its outer brackets because callers put "and" in front of it.
std::string CAarsopgoerelse::Betingelse() const
{
    switch (m_basis)
    {
    case 1: return "Year(slutdato) = ?";
    case 2: return "Year(dispdato) = ?";
    default:
        return "((brugdisp = 0 and Year(startdato) = ?) or (brugdisp = -1 and Year(dispdato) = "
               "?))";
    }
}

// Subtracting a half and rounding up sends exact halves down: 2.50 becomes ceil(2.00) = 2, while
// 2.51 becomes ceil(2.01) = 3.
double CAarsopgoerelse::R(double x)
{
    // Øre noise of sums removed first, so that an exact half goes down as it should.
    const double v = std::ceil(RoundBeloeb(x) - 0.5);
    // An amount such as 0.20 gives ceil(-0.30), which is negative zero; it is returned as plain 0
    // so that no minus sign can show.
    return v == 0 ? 0.0 : v;
}

// The query sorts by CPR number and then by newest end date, so the first row met for an employee
// is the latest one and stands for the whole year.
void CAarsopgoerelse::LoadYear(int aar)
{
    m_aar = aar;
    m_cpr.clear();
    m_tekster.clear();
    m_totaler.fill(0.0);
    CMedarbejdereTabel tabel(m_database);
    const std::string sql = tabel.TableSql(("select * from %s where se_nr = ? and " +
                                            Betingelse() + " order by cpr_nr, slutdato desc")
                                               .c_str());
    const platform::db::Params params = m_basis == 0 ? platform::db::Params{m_seNr, aar, aar}
                                                     : platform::db::Params{m_seNr, aar};
    CTFCache cache(m_database, sql, params, true);
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset& rs) {
        const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
        // Comparing with the last number kept is enough only because the rows arrive sorted by CPR
        // number.
        if (!m_cpr.empty() && m_cpr.back() == cpr)
            return;
        CMedarbejderData m;
        // The row is read before anything is added, so a read that throws leaves no number without
        // its text and amounts.
        tabel.ReadRow(m, &cache);
        m_cpr.push_back(cpr);
        m_tekster.push_back(numre::FormatCprNr(cpr) + "  " + m.navn);
        // The order is that of kFelter. Each employee's amount is rounded before it is summed: two
        // employees with 100.50 give 200, not 201. The fourth entry rounds its two parts
        // separately. The seventh is rounded up instead, so 282.30 counts as 283, and it takes in
        // the mpsyg amount that the first entry leaves out.
        const double felter[10] = {
            R(godtgoerelse::GetAIndkomstTilDatoExclGodtgoerelse(m) - m.mpsyg_til_dato),
            R(m.a_skat_til_dato),
            R(m.ambi_til_dato),
            R(m.kostlogi_til_dato) + R(m.fribil_til_dato),
            R(m.b_indkomst_til_dato),
            R(m.b_indk_ejam_til_dato),
            std::ceil(RoundBeloeb(m.atp_til_dato * 3 + m.mpsyg_til_dato)),
            R(m.koersel_til_dato),
            R(m.fritlf_til_dato),
            R(m.jubigrat_til_dato + m.fratraed_godtg_til_dato)};
        for (int i = 0; i < 10; ++i)
            m_totaler[i] += felter[i];
    });
    // The employees and totals read are shown, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
}

// Two queries share one condition and one parameter list: the first fills m from the latest row,
// the second replaces its dagpenge with the year's sum. When the second fails, m is already
// filled, so it may be used only after true.
bool CAarsopgoerelse::ReadEmployeeYear(const std::string& cprNr, CMedarbejderData& m,
                                       const std::string& seNr) const
{
    CMedarbejdereTabel tabel(m_database);
    const platform::db::Params params = m_basis == 0
                                            ? platform::db::Params{seNr, cprNr, m_aar, m_aar}
                                            : platform::db::Params{seNr, cprNr, m_aar};
    const std::string hvor = " where se_nr = ? and cpr_nr = ? and " + Betingelse();
    if (!tabel.ReadBySql(tabel.TableSql(("select * from %s" + hvor + " order by slutdato desc")
                                            .c_str()),
                         params, m))
        return false;
    // A sum always gives a row.
    return tabel.Laes(tabel.TableSql(("select sum(dagpenge) from %s" + hvor).c_str()), params)
               .Foerste([&](CTabelRecordset& rs) {
                   // The sum is null when no row of the year has a value in dagpenge, and then
                   // counts as 0.
                   const platform::db::CVariant sum = rs.GetFieldValue(0);
                   m.dagpenge = sum.IsNull() ? 0.0 : sum.AsDouble();
               })
           == Laeseudfald::Ok;
}

// The company comes from the argument, but the year and the basis are the object's own. An empty
// list means no employees in the year; nullopt means that the reading failed.
std::optional<std::vector<std::string>> CAarsopgoerelse::CprNumre(const std::string& seNr) const
{
    std::vector<std::string> cpr;
    CMedarbejdereTabel tabel(m_database);
    const platform::db::Params params = m_basis == 0 ? platform::db::Params{seNr, m_aar, m_aar}
                                                     : platform::db::Params{seNr, m_aar};
    const std::string sql =
        "select distinct cpr_nr from %s where se_nr = ? and " + Betingelse();
    CLaesning laes = tabel.Laes(tabel.TableSql(sql), params);
    const Laeseudfald udfald = laes.ForHver(
        [&](CTabelRecordset& rs) { cpr.push_back(rs.GetFieldValue("cpr_nr").AsText()); });
    // Part of the employees would make a file that looks whole.
    if (udfald != Laeseudfald::Ok)
        return std::nullopt;
    // A fixed order of the employees in the file.
    std::sort(cpr.begin(), cpr.end());
    return cpr;
}

void CAarsopgoerelse::UdskrivS74(CUdskrift& u, int& page, int toOutput,
                                 const std::vector<std::string>& cpr,
                                 const CFirmaData& firma) const
{
    // The page break comes after the employee's year has been read, so a failed read does not
    // leave an empty page behind the last statement.
    bool foerste = true;
    for (const std::string& nr : cpr)
    {
        CMedarbejderData m;
        // The statements printed so far stand; the printout says it stops short.
        if (!ReadEmployeeYear(nr, m, m_seNr))
        {
            platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
            return;
        }
        // Each statement begins on a page of its own.
        if (!foerste)
            u.CheckPageBreak(page, 1e6);
        foerste = false;
        loenoplysning::DrawS74(u, page, toOutput, m, firma, m_aar);
    }
}
