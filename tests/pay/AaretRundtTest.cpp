// One company through a calendar year with the program's own core classes, and the
// cross-checks a payroll accountant makes between what the year's outputs say.

#include "app/CLoenAppCore.h"
#include "data/CSettingsExtraTabel.h"
#include "bookkeeping/CBogfBilag.h"
#include "common/ServiceStandIns.h"
#include "common/StartetProgram.h"
#include "common/TestSupport.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "pay/CFratraedelsesferie.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerieSaldo.h"
#include "pay/CLoenVisning.h"
#include "pay/CNyLoenperiode.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/LoenBeregningService.h"
#include "data/MedarbejderServices.h"
#include "data/MedarbejdereTestSupport.h"
#include "holiday/FerieAarService.h"
#include "payments/BankFiler.h"
#include "payments/CBankOverfoersel.h"
#include "payments/CBankdage.h"
#include "payslips/CLoensedelKoersel.h"
#include "taxreport/CIndberetningFil.h"
#include "taxreport/CLetloenTabeller.h"

#include "platform/FileIo.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using platform::CDateTime;
using testsupport::kSeA;

// The tests spell out dates of this year, such as "20240531", so they change with it. In 2024 the
// 26 fourteen-day periods counted from 1 January end on 29 December, inside the year.
constexpr int kAar = 2024;
// Paid by the month all year. kTime is paid by the hour every fourteen days, and kFratraeder by
// the month until 31 October.
const std::string kFast = "0101801111";
const std::string kTime = "0202902222";
const std::string kFratraeder = "0303703333";

/// The amounts the checks compare, for one employee and pay period.
struct Beloeb
{
    // Amounts start at zero, so one that an output lacks is compared as 0.00 and shows up as a
    // difference.
    double aIndkomst = 0.0;
    double aSkat = 0.0;
    double ambi = 0.0;
    // On payslips and in year totals this is the employee's own share; in income reports and
    // vouchers it is the whole contribution, three times as much.
    double atp = 0.0;
    double netto = 0.0;
};

/// (CPR number, period end date "yyyymmdd").
using Noegle = std::pair<std::string, std::string>;

// The first six characters of this form are the month key of the vouchers: "20240531" belongs to
// "202405".
std::string Dag(const CDateTime& d)
{
    return d.Format("%Y%m%d");
}

/// What the year's outputs say, read back from the outputs themselves.
struct Udtraek
{
    /// The payslips, as the text export prints them.
    std::map<Noegle, Beloeb> loensedler;
    /// The income reports, from the records of the report files.
    std::map<Noegle, Beloeb> indberetninger;
    /// The amounts of the bank files' pay transfers.
    std::map<Noegle, double> bank;
    /// The bookkeeping voucher of each month ("yyyymm"): A-skat, AM-bidrag, ATP.
    std::map<std::string, Beloeb> bogfoering;
    /// Year totals of each employee as the year's newest period carries them.
    std::map<std::string, Beloeb> aarstotaler;
    /// Holiday pay booked on the pay rows and the holiday ledger's accrual, per employee and
    /// accrual year ("cpr optjeningsår <year>").
    std::map<std::string, double> ferieBogfoert;
    // Krydstjek walks ferieBogfoert and looks each key up here, so both maps must be filled with
    // exactly the same key text.
    std::map<std::string, double> ferieOptjent;
};

bool Ens(double a, double b)
{
    // Sums of doubles can be off in their last digits, so equality means within half an øre:
    // 100.00 and 100.004 are equal, 100.00 and 100.01 are not.
    return std::fabs(a - b) < 0.005;
}

std::string Kr(double v)
{
    return platform::text::Format("%.2f", v);
}

// Appends a message only when the amounts differ, and never stops the run, so one pass gathers all
// differences. A message reads like "0101801111 20240531, A-skat: lønseddel 100.01, indberetning
// 100.00".
void Sammenlign(std::vector<std::string>& fejl, const std::string& hvem, const char* felt,
                double a, const char* kildeA, double b, const char* kildeB)
{
    if (!Ens(a, b))
        fejl.push_back(hvem + ", " + felt + ": " + kildeA + " " + Kr(a) + ", " + kildeB + " "
                       + Kr(b));
}

/// Every difference between the outputs, each naming employee, period and field.
std::vector<std::string> Krydstjek(const Udtraek& u)
{
    std::vector<std::string> fejl;
    // Starts from the payslips and looks for their counterparts. A report without a payslip is not
    // met on this walk; the first test catches it by comparing the sizes of the maps.
    for (const auto& [noegle, slip] : u.loensedler)
    {
        const std::string hvem = noegle.first + " " + noegle.second;
        const auto ind = u.indberetninger.find(noegle);
        if (ind == u.indberetninger.end())
            fejl.push_back(hvem + ": ikke i nogen indberetning");
        else
        {
            Sammenlign(fejl, hvem, "A-indkomst", slip.aIndkomst, "lønseddel", ind->second.aIndkomst,
                       "indberetning");
            Sammenlign(fejl, hvem, "A-skat", slip.aSkat, "lønseddel", ind->second.aSkat,
                       "indberetning");
            Sammenlign(fejl, hvem, "AM-bidrag", slip.ambi, "lønseddel", ind->second.ambi,
                       "indberetning");
            // The report holds the whole contribution: the employee's third and the
            // employer's two.
            Sammenlign(fejl, hvem, "ATP i alt", 3 * slip.atp, "lønseddel", ind->second.atp,
                       "indberetning");
        }
        const auto bank = u.bank.find(noegle);
        // A payslip without a transfer is compared with 0.00, so it passes only when there was
        // nothing to pay out.
        Sammenlign(fejl, hvem, "udbetaling", slip.netto, "lønseddel",
                   bank == u.bank.end() ? 0.0 : bank->second, "bankfil");
    }
    // The opposite direction: a transfer that no payslip explains is not seen by the loop above.
    for (const auto& [noegle, beloeb] : u.bank)
        if (!u.loensedler.count(noegle))
            fejl.push_back(noegle.first + " " + noegle.second + ": i bankfilen uden lønseddel");

    // The voucher of a month against the income reports of the periods ending in it.
    std::map<std::string, Beloeb> perMaaned;
    for (const auto& [noegle, ind] : u.indberetninger)
    {
        // A period counts in the month it ends in, as the vouchers are selected by end date. The
        // fortnight from 29 July to 11 August, with the key "20240811", goes to "202408".
        Beloeb& m = perMaaned[noegle.second.substr(0, 6)];
        m.aSkat += ind.aSkat;
        m.ambi += ind.ambi;
        m.atp += ind.atp;
    }
    for (const auto& [maaned, ind] : perMaaned)
    {
        const auto bogf = u.bogfoering.find(maaned);
        // A month without a voucher is compared as zeros, so each amount reported for it becomes a
        // difference.
        const Beloeb b = bogf == u.bogfoering.end() ? Beloeb{} : bogf->second;
        const std::string hvem = "bilag " + maaned;
        Sammenlign(fejl, hvem, "A-skat", b.aSkat, "bogføring", ind.aSkat, "indberetninger");
        Sammenlign(fejl, hvem, "AM-bidrag", b.ambi, "bogføring", ind.ambi, "indberetninger");
        Sammenlign(fejl, hvem, "ATP i alt", b.atp, "bogføring", ind.atp, "indberetninger");
    }

    // Adds up the periods of each employee for comparison with the running totals. Net pay is left
    // out because the pay rows' totals, as read here, have none.
    std::map<std::string, Beloeb> aaretsSum;
    for (const auto& [noegle, slip] : u.loensedler)
    {
        Beloeb& s = aaretsSum[noegle.first];
        s.aIndkomst += slip.aIndkomst;
        s.aSkat += slip.aSkat;
        s.ambi += slip.ambi;
        s.atp += slip.atp;
    }
    for (const auto& [cpr, sum] : aaretsSum)
    {
        const auto total = u.aarstotaler.find(cpr);
        const Beloeb t = total == u.aarstotaler.end() ? Beloeb{} : total->second;
        const std::string hvem = cpr + " året";
        Sammenlign(fejl, hvem, "A-indkomst", t.aIndkomst, "årstotal", sum.aIndkomst,
                   "perioderne");
        Sammenlign(fejl, hvem, "A-skat", t.aSkat, "årstotal", sum.aSkat, "perioderne");
        Sammenlign(fejl, hvem, "AM-bidrag", t.ambi, "årstotal", sum.ambi, "perioderne");
        // Both sides hold the employee's own share here, so nothing is multiplied by three.
        Sammenlign(fejl, hvem, "ATP", t.atp, "årstotal", sum.atp, "perioderne");
    }
    for (const auto& [hvem, bogfoert] : u.ferieBogfoert)
    {
        const auto optjent = u.ferieOptjent.find(hvem);
        // Holiday pay booked for a year the ledger does not list is compared with 0.00 and so
        // comes out as a difference.
        Sammenlign(fejl, hvem, "feriepenge", bogfoert, "lønperioderne",
                   optjent == u.ferieOptjent.end() ? 0.0 : optjent->second, "ferieregnskab");
    }
    // Empty when no check found a difference; the second test needs that as its starting point
    // before it changes amounts.
    return fejl;
}

// Reading the outputs back.

/// A Danish amount "12.345,67" (or "-1.234,50") as a number.
double Tal(std::string s)
{
    // Keeps digits and the minus, turns the comma into a point and drops the rest, thousands
    // points included: "12.345,67" becomes "12345.67" and "-1.234,50" becomes "-1234.50".
    std::string ren;
    for (const char c : s)
        if (c == ',')
            ren += '.';
        else if ((c >= '0' && c <= '9') || c == '-')
            ren += c;
    // std::stod throws on an empty string, so text with nothing to keep counts as zero.
    return ren.empty() ? 0.0 : std::stod(ren);
}

/// A fresh program folder started the way the program starts: settings, the database with
/// every table, the pay calculation and the other services installed.
class AaretRundt : public testsupport::StartetProgramTest
{
protected:
    void SetUp() override
    {
        StartetProgramTest::SetUp();
        // A fatal failure in the base class leaves only its own SetUp, so it has to be noticed
        // here before m_core and m_db are used.
        if (HasFatalFailure())
            return;
        m_core.InstallServices();
        m_core.SyncCompanySettings();
        m_firma.se_nr = kSeA;
        m_firma.navn = "Smedien ApS";
        m_firma.adresse1 = "Havnevej 1";
        m_firma.postnr_by = "8000 Aarhus C";
        ASSERT_EQ(CVirksomhedsdataTabel(m_db).Write(m_firma, true), 1);
    }

    CSettings& Settings() { return m_core.GetSettings(); }

    // Builds the employee's row without storing it. The caller fills in the pay fields that differ
    // between the employees and then calls Gem.
    CMedarbejderData Ansat(const std::string& cpr, const char* navn, int afloenPeriode)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, true);
        m.foedsel = CDateTime(1980, 1, 1);
        m.afloen_periode = afloenPeriode;
        m.afloen_form = 0;
        // Just one of the two deduction counts is set, matching how the employee is paid: 0 gives
        // one monthly deduction, 1 gives one fourteen-day deduction.
        m.antal_md_fradrag = afloenPeriode == 0 ? 1 : 0;
        m.antal_14dage_fradrag = afloenPeriode == 1 ? 1 : 0;
        m.navn = navn;
        m.ansatdato = CDateTime(2020, 1, 1);
        m.reg_nr = "1234";
        m.bankkonti = "0001234567";
        m.bset = false;
        return m;
    }
    void Gem(const CMedarbejderData& m)
    {
        CMedarbejdereTabel tabel(m_db);
        ASSERT_TRUE(tabel.Save(m, true));
    }

    void Kort(const std::string& cpr, int type, double traekpct, double md, double frikort)
    {
        CSkattekortData kort;
        kort.cpr_nr = cpr;
        kort.se_nr = kSeA;
        // Dated 1 January, so the card is in force from the year's first period on.
        kort.dato = CDateTime(kAar, 1, 1);
        kort.type = type;
        kort.traekpct = traekpct;
        kort.md = md;
        // Spreads the monthly allowance over 26 fortnights: 4400 a month is 52800 a year, or about
        // 2030.77 a fortnight.
        kort._14dag = md * 12 / 26;
        kort.frikort = frikort;
        ASSERT_TRUE(CSkattekortTabel(m_db).WriteCard(kort, true));
    }

    void Linje(const std::string& cpr, const Loenperiode& p, int kode, const char* tekst,
               double antal, double sats, double total)
    {
        CTillaegFradragData linje;
        linje.cpr_nr = cpr;
        linje.se_nr = kSeA;
        linje.kode = kode;
        linje.text = tekst;
        linje.antal = antal;
        linje.sats = sats;
        linje.total = total;
        // The flags follow from the code: overtime and corrections, entered with code 1, set all
        // three, while the canteen deduction with code 4 sets none.
        linje.bFerie = kode == 1;
        linje.bPens = kode == 1;
        linje.bAmbi = kode <= 2;
        linje.startdato = p.start;
        linje.slutdato = p.slut;
        ASSERT_TRUE(CTillaegFradragTabel(m_db).WriteRow(linje, true));
    }

    /// Computes and stores the employee's current period as the pay view does.
    void Beregn(const std::string& cpr)
    {
        CLoenVisning visning(m_db, Settings());
        // No value means the periods could not be read, and an empty list would make front()
        // invalid; both stop the helper here.
        const std::optional<std::vector<std::string>> perioder = visning.Perioder(kSeA, cpr);
        ASSERT_TRUE(perioder && !perioder->empty());
        CMedarbejderData m;
        CMedarbejdereExtraData extra;
        ASSERT_TRUE(visning.LaesPeriode(kSeA, cpr, perioder->front(), m, extra));
        // Gem takes the extra data both as read and as it is to be stored. Nothing is edited in
        // between, so the two are the same here.
        const CMedarbejdereExtraData gemt = extra;
        ASSERT_TRUE(visning.Gem(m, extra, gemt, false));
    }

    /// The leaving salaried employee's holiday allowance of the running accrual year
    /// (from 1 September 2023), settled in the last period as the employee page does it.
    void AfregnFerie(const std::string& cpr)
    {
        CMedarbejdereTabel tabel(m_db);
        double loen = 0.0;
        ASSERT_EQ(tabel.OpenSql(tabel.TableSql("select * from %s where cpr_nr = ? and se_nr = ?"),
                                {cpr, kSeA}),
                  1);
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            CMedarbejderData r;
            tabel.ReadRow(r, nullptr);
            // The limit follows kAar: with 2024 a row counts when its period ends on 1 September
            // 2023 or later.
            if (r.slutdato >= CDateTime(kAar - 1, 9, 1))
                loen += r.ferie_lon;
        }
        tabel.Close();
        CMedarbejderData periode;
        // Reads the row again from the database, so the settlement starts from the October period
        // as Koer has just computed and stored it.
        ASSERT_TRUE(CMedarbejdereTabel(m_db).ReadCurrent(kSeA, cpr, periode));
        CFratraedelsesferie ferie(m_db, Settings());
        const auto resultat = ferie.Run(periode, "33088566", kAar - 1, loen, 12.5);
        // The outcome must be that lines were produced; any other would leave October without the
        // allowance the first test looks for. The service's own text is shown on failure.
        ASSERT_EQ(resultat.udfald, CFratraedelsesferie::Udfald::Linjer) << resultat.besked;
        // Kept so that the test can check the amount after the year has been run.
        m_fratraedelse = resultat;
        // The period was computed before the settlement's lines existed, so it is computed again
        // to bring them into October's pay.
        Beregn(cpr);
    }

    /// One group's pay period: started, its lines entered, computed, stored and closed.
    void Koer(const std::vector<std::string>& cprNumre, const Loenperiode& forrige,
              const Loenperiode& periode, int nummer)
    {
        CNyLoenperiode start(m_db, Settings());
        ASSERT_TRUE(start.Start(kSeA, cprNumre, forrige, periode));
        // Start may succeed for the group as a whole, so the number of employees actually started
        // is checked too.
        ASSERT_EQ(start.GetResultat().startet.size(), cprNumre.size());
        // Overtime varies with the period number: 1 gives 5 hours and 1250, 2 gives 6 hours and
        // 1500, 3 gives 4 hours and 1000. Neighbouring periods thus have different amounts, and a
        // mix-up between them shows in the cross-checks.
        for (const std::string& cpr : cprNumre)
        {
            // Overtime, a deduction and every third period a correction of the last one.
            Linje(cpr, periode, 1, "Overarbejde", 4 + nummer % 3, 250, (4 + nummer % 3) * 250);
            Linje(cpr, periode, 4, "Kantine", 0, 0, 300);
            // Hits months 2, 5, 8 and 11, and every third fortnight from number 2, since the
            // fortnights are counted from zero. The negative amount makes sure the outputs carry a
            // reduction through as well.
            if (nummer % 3 == 2)
                Linje(cpr, periode, 1, "Korrektion", 0, 0, -125.50);
            Beregn(cpr);
            // Must come after Beregn, as the settlement builds on the computed period, and before
            // ClosePeriod, after which the period is no longer the open one.
            if (cpr == kFratraeder && periode.slut == CDateTime(kAar, 10, 31))
                AfregnFerie(cpr);
            CPeriodeKontrol kontrol(m_db, Settings());
            // Closing is the last step for each employee and period. The year totals and the
            // holiday pay are later read from closed rows only.
            ASSERT_EQ(kontrol.ClosePeriod(cpr, kSeA, periode), CPeriodeKontrol::Lukning::Lukket);
        }
    }

    void KoerAaret()
    {
        CMedarbejderData fast = Ansat(kFast, "Anna Fast", 0);
        fast.fast_lon = 32000;
        fast.pens_egen_pct = 4;
        fast.pens_firma_pct = 8;
        fast.atp_aud_timer = 160.33;
        Gem(fast);
        Kort(kFast, 2, 38, 4400, 0);

        CMedarbejderData time = Ansat(kTime, "Bo Time", 1);
        time.fast_lon = 0;
        time.afloen_form = 1;
        time.time_sats = 160;
        time.antal_timer = 74;
        time.atp_aud_timer = 74;
        Gem(time);
        // A free card that runs out in the spring; then 40 % is withheld.
        Kort(kTime, 3, 40, 0, 60000);

        CMedarbejderData fratraeder = Ansat(kFratraeder, "Carl Fratræder", 0);
        fratraeder.fast_lon = 28000;
        // The same date triggers AfregnFerie in Koer and ends this employee's part of the loop
        // below, so the three must be changed together.
        fratraeder.ophoerdato = CDateTime(kAar, 10, 31);
        fratraeder.atp_aud_timer = 160.33;
        Gem(fratraeder);
        Kort(kFratraeder, 2, 37, 4000, 0);

        // Empty for the first month, which has no period before it; afterwards it is the month
        // just run.
        Loenperiode forrige;
        for (int md = 1; md <= 12; ++md)
        {
            Loenperiode p;
            p.start = CDateTime(kAar, md, 1);
            // The last day of a month is the day before the first of the next, which handles leap
            // years: February ends on the 29th. For December the next month is January of the
            // following year.
            p.slut = CDateTime(md == 12 ? kAar + 1 : kAar, md == 12 ? 1 : md + 1, 1)
                     - platform::CDateTimeSpan(1.0);
            p.disp = p.slut;
            std::vector<std::string> gruppe{kFast};
            // The leaving employee is run from January to October, which gives ten payslips.
            if (md <= 10)
                gruppe.push_back(kFratraeder);
            Koer(gruppe, forrige, p, md);
            // An ASSERT in Koer or in a helper it calls returns only from that function, so the
            // loop has to be left here. Otherwise the remaining months would run on a broken
            // state.
            if (HasFatalFailure())
                return;
            forrige = p;
        }
        // The fortnights form a chain of their own. Without the reset the first of them would be
        // started as the successor of December.
        forrige = {};
        for (int n = 0; n < 26; ++n)
        {
            Loenperiode p;
            // Number 0 is 1 to 14 January, and number 25 is 16 to 29 December. The end is 13 days
            // after the start because both days count.
            p.start = CDateTime(kAar, 1, 1) + platform::CDateTimeSpan(14.0 * n);
            p.slut = p.start + platform::CDateTimeSpan(13.0);
            p.disp = p.slut;
            Koer({kTime}, forrige, p, n);
            if (HasFatalFailure())
                return;
            forrige = p;
        }
    }

    std::vector<std::string> AlleCpr() const { return {kFast, kTime, kFratraeder}; }

    /// The payslips of the year through the text export, each read back field by field.
    void LaesLoensedler(Udtraek& u)
    {
        const std::string sti = m_folder.File("loensedler.txt").string();
        CLoensedelKoersel koersel(m_db, Settings(), nullptr, kSeA, AlleCpr(), true);
        m_messages.Expect("Eksporten er nu foretaget!");
        ASSERT_TRUE(koersel.EksporterPeriode(sti, CDateTime(kAar, 1, 1), CDateTime(kAar, 12, 31)));
        // A file that cannot be read becomes empty text and thus no payslips, which the count in
        // the first test reveals.
        std::istringstream tekst(platform::file::ReadAll(sti).value_or(""));
        Noegle noegle;
        // Points into the map in u. Elements of a std::map stay in place when others are inserted,
        // so the pointer holds until the next header. Lines before the first header are skipped
        // while it is null.
        Beloeb* slip = nullptr;
        for (std::string linje; std::getline(tekst, linje);)
        {
            // Takes what follows the last space. If there is none, npos + 1 wraps to 0 and the
            // whole line is used.
            const auto sidsteTal = [&linje] {
                return Tal(linje.substr(linje.find_last_of(' ') + 1));
            };
            if (linje.rfind("CPR-nr ", 0) == 0)
            {
                std::string cpr;
                // Drops the separators of the printed number, so the key equals the plain ten
                // digits used everywhere else.
                for (const char c : linje.substr(7, 13))
                    if (c >= '0' && c <= '9')
                        cpr += c;
                // "... - onsdag 31/1 2024": day/month and year after the last dash.
                int dag = 0, md = 0, aar = 0;
                const std::string slut = linje.substr(linje.find_last_of('-') + 1);
                // Reading starts two characters before the slash. With "31/1 2024" that gives 31,
                // 1 and 2024; with a one-digit day it starts on a space, which %d skips.
                ASSERT_EQ(std::sscanf(slut.c_str() + slut.find('/') - 2, "%d/%d %d", &dag, &md,
                                      &aar),
                          3)
                    << linje;
                noegle = {cpr, Dag(CDateTime(aar, md, dag))};
                // A second payslip for the same employee and period would overwrite the first and
                // hide a duplicate, so it stops the reading.
                ASSERT_FALSE(u.loensedler.count(noegle)) << linje;
                // The lines up to the next header belong to this payslip and are told apart by how
                // they begin. "A-indkomst efter" and "Feriepenge netto" are ruled out because they
                // begin like wanted lines. Ordinary amounts are assigned while settled holiday pay
                // is added, so the reading relies on the ordinary lines being printed first.
                slip = &u.loensedler[noegle];
            }
            else if (slip == nullptr)
                continue;
            else if (linje.rfind("A-indkomst ", 0) == 0
                     && linje.rfind("A-indkomst efter", 0) != 0)
                slip->aIndkomst = sidsteTal();
            else if (linje.rfind("Arbejdsmarkedsbidrag (", 0) == 0)
                slip->ambi = sidsteTal();
            else if (linje.rfind("A-skat ", 0) == 0)
                slip->aSkat = sidsteTal();
            else if (linje.rfind("ATP-bidrag", 0) == 0 || linje.rfind("ATP ", 0) == 0)
                slip->atp = sidsteTal();
            else if (linje.rfind("Til disposition", 0) == 0)
                slip->netto = sidsteTal();
            // Holiday pay settled through FerieKonto is A-income of the period too, with its
            // own AM-bidrag and A-skat.
            else if (linje.rfind("Feriepenge ", 0) == 0 && linje.rfind("Feriepenge netto", 0) != 0)
                slip->aIndkomst += sidsteTal();
            else if (linje.rfind(" - Arbejdsmarkedsbidrag", 0) == 0)
                slip->ambi += sidsteTal();
            else if (linje.rfind(" - A-skat", 0) == 0)
                slip->aSkat += sidsteTal();
        }
        m_loensedler = tekst.str();
    }

    /// The year's payslips saved as PDF files: one file per payslip, each showing the net
    /// pay of the text export (pdftotext keeps the payslip's lines).
    void GemPdf(const Udtraek& u)
    {
        const auto mappe = m_folder.File("pdf");
        CSettingsExtraTabel(m_db).SetValue("EXTRA_PDF_PATH", mappe.string());
        CLoensedelKoersel koersel(m_db, Settings(), nullptr, kSeA, AlleCpr(), true);
        // One file is expected for each payslip of the text export, so both numbers are the size
        // of that map: 48 of 48 for the whole year.
        m_messages.Expect(platform::text::Format("%zu af %zu mulige PDF'er blev gemt",
                                                 u.loensedler.size(), u.loensedler.size()));
        koersel.GemPdfPeriode(CDateTime(kAar, 1, 1), CDateTime(kAar, 12, 31));
        ASSERT_TRUE(m_messages.AllShown());
        // Two payslips can have the same net pay, and a plain set would merge them and hide a
        // missing file.
        std::multiset<std::string> netto;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mappe))
        {
            if (!entry.is_regular_file())
                continue;
            std::istringstream tekst(testsupport::PdfToText(entry.path(), {}, true));
            for (std::string linje; std::getline(tekst, linje);)
                if (linje.find("Til disposition") != std::string::npos)
                    netto.insert(Kr(Tal(linje.substr(linje.find_last_of(' ') + 1))));
        }
        std::multiset<std::string> forventet;
        for (const auto& [noegle, slip] : u.loensedler)
            forventet.insert(Kr(slip.netto));
        // The files are matched by amount alone. Both sides are written by Kr, so they are
        // compared as equal two-decimal texts and not as doubles.
        EXPECT_EQ(netto, forventet);
    }

    /// The income report of each month, written as a file and read back record by record.
    void LaesIndberetninger(Udtraek& u)
    {
        Settings().sEindkomstSeNr = kSeA;
        for (int md = 1; md <= 12; ++md)
        {
            CLetloendataData raekke;
            raekke.brugdato = 1;
            raekke.start = CDateTime(kAar, md, 1);
            raekke.slut = CDateTime(md == 12 ? kAar + 1 : kAar, md == 12 ? 1 : md + 1, 1)
                          - platform::CDateTimeSpan(1.0);
            CLetloendataTabel register_(m_db);
            ASSERT_TRUE(register_.Save(raekke, true));
            // Save does not hand back the new id here, so it is taken from the last row of the
            // list, which must be the row just stored.
            const int id = register_.ReadMode(false).back().id;
            // Ties the company to the report through the same id, and must be stored before the
            // file is generated from that id.
            ASSERT_TRUE(CLetloenSEdataTabel(m_db).Save({id, kSeA, ""}, true));
            const auto sti = m_folder.File(platform::text::Format("eindkomst%02d.txt", md));
            CIndberetningFil fil(m_db, &Settings());
            ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                        id, sti, true, false, false, nullptr))
                << md << ": " << (fil.GetFejl().empty() ? "" : fil.GetFejl().front());
            std::istringstream tekst(platform::file::ReadAll(sti).value_or(""));
            std::string slut;
            // The employee whose amounts are being read. It is reset for each file, so amounts
            // before the first employee record are ignored.
            Beloeb* ind = nullptr;
            for (std::string linje; std::getline(tekst, linje);)
            {
                const std::string type = linje.substr(7, 4);
                // The period end stands in this record and applies to the employee records after
                // it, until the next one of its kind.
                if (type == "5000")
                    slut = linje.substr(52, 8);
                else if (type == "6000")
                {
                    const Noegle noegle{linje.substr(19, 10), slut};
                    // An employee reported twice for one period would otherwise be merged
                    // unnoticed.
                    ASSERT_FALSE(u.indberetninger.count(noegle)) << linje;
                    ind = &u.indberetninger[noegle];
                }
                else if (type == "6001" && ind != nullptr)
                {
                    const int felt = std::stoi(linje.substr(11, 4));
                    // The amount is 16 digits of which the last six are decimals, and its sign
                    // follows at position 31: "0000001234500000" is 1234.5, and a minus after it
                    // makes it negative.
                    const double beloeb = std::stod(linje.substr(15, 16)) / 1e6
                                          * (linje[31] == '-' ? -1 : 1);
                    if (felt == 13)
                        ind->aIndkomst = beloeb;
                    else if (felt == 15)
                        ind->aSkat = beloeb;
                    else if (felt == 16)
                        ind->ambi = beloeb;
                    else if (felt == 46)
                        ind->atp = beloeb;
                }
            }
        }
    }

    /// The bank file of every disposition date; each line's amount belongs to the pay
    /// row of the same place in the transfer list.
    void LaesBankfiler(Udtraek& u)
    {
        CBankOverfoersel overfoersel(m_db);
        const auto datoer = overfoersel.LaesDatoer(kSeA);
        ASSERT_TRUE(datoer.has_value());
        CBankdage bankdage;
        for (const auto& dato : *datoer)
        {
            const auto raekker = overfoersel.LaesRaekker(kSeA, {dato.dato});
            ASSERT_TRUE(raekker.has_value());
            // Gathers the rows into transfer lines; a text in fejl means they could not all be
            // used, and the file is then not written.
            const BankIndsamling samlet = SamlBankLinjer(*raekker, bankdage, false);
            ASSERT_TRUE(samlet.fejl.empty()) << samlet.fejl;
            bankfiler::Afsender afsender{"1111", "0000123456", false, CDateTime(kAar, 12, 31)};
            const auto sti = m_folder.File("bank" + Dag(dato.dato) + ".csv");
            ASSERT_TRUE(SkrivBankFil(bankfiler::Format::BusinessOnline, samlet.linjer, afsender,
                                     sti));
            std::istringstream tekst(platform::file::ReadAll(sti).value_or(""));
            // Counts file lines in step with samlet.linjer. The check inside the loop catches too
            // many lines in the file, and the one after it catches too few.
            std::size_t i = 0;
            for (std::string linje; std::getline(tekst, linje); ++i)
            {
                ASSERT_LT(i, samlet.linjer.size());
                // "CMBO","from","to","1234,56",...
                std::vector<std::string> felter;
                // Takes the text between each pair of quotes. Commas are never used as separators,
                // so an amount like "1234,56" stays in one piece.
                for (std::size_t p = 0; (p = linje.find('"', p)) != std::string::npos;)
                {
                    const std::size_t q = linje.find('"', p + 1);
                    felter.push_back(linje.substr(p + 1, q - p - 1));
                    p = q + 1;
                }
                ASSERT_GE(felter.size(), 4u) << linje;
                const CBankLinje& l = samlet.linjer[i];
                // The file does not tell which period a payment belongs to, so the end date is
                // looked up by employee among the pay rows with the same disposition date.
                CDateTime slut;
                for (const CMedarbejderData& r : *raekker)
                    if (r.cpr_nr == l.cprNr)
                        slut = r.slutdato;
                // Adds instead of assigning, so several transfers for one period are compared with
                // the payslip as a whole.
                u.bank[{l.cprNr, Dag(slut)}] += Tal(felter[3]);
            }
            ASSERT_EQ(i, samlet.linjer.size());
        }
    }

    /// The bookkeeping voucher of every month.
    void LaesBogfoering(Udtraek& u)
    {
        for (int md = 1; md <= 12; ++md)
        {
            CBogfBilag bilag(m_db, kSeA, nullptr);
            bilag.Udvaelgelse().kind = CUdvaelgelse::kMaaned;
            // Selecting by end date puts each fortnight in the same month as Krydstjek does when
            // it adds up the reports.
            bilag.Udvaelgelse().dateColumn = CUdvaelgelse::kSlutdato;
            bilag.Udvaelgelse().month = md;
            bilag.Udvaelgelse().year = kAar;
            ASSERT_EQ(bilag.BuildLines(""), 0);
            // The two-digit month gives the same key as the start of a period's date: 2024 and 8
            // become "202408". The entry is made even when the voucher has no lines.
            Beloeb& b = u.bogfoering[platform::text::Format("%d%02d", kAar, md)];
            // ATP is posted under two keys, and only their sum is the whole contribution that the
            // reports hold.
            for (const CBogfLinie& l : bilag.AllLines())
                if (l.postingKey == "a_skat")
                    b.aSkat += l.amount;
                else if (l.postingKey == "ambi")
                    b.ambi += l.amount;
                else if (l.postingKey == "atp" || l.postingKey == "atpdebet")
                    b.atp += l.amount;
        }
    }

    /// The year-to-date values each employee's last period of the year was booked with.
    void LaesAarstotaler(Udtraek& u)
    {
        for (const std::string& cpr : AlleCpr())
        {
            CMedarbejdereTabel tabel(m_db);
            CMedarbejderData r;
            // Sorted with the latest period first, and nyeste = 0 leaves out the row still marked
            // as current. For the leaving employee this ends at October, for the others in
            // December.
            ASSERT_TRUE(tabel.ReadBySql(
                tabel.TableSql("select * from %s where cpr_nr = ? and se_nr = ? and nyeste = 0 "
                               "and slutdato <= ? order by slutdato desc"),
                {cpr, kSeA, CDateTime(kAar, 12, 31)}, r));
            // The pay row has no running total of net pay, so that field is zero; Krydstjek does
            // not compare it.
            u.aarstotaler[cpr] = {r.a_indkomst_til_dato, r.a_skat_til_dato, r.ambi_til_dato,
                                  r.atp_til_dato, 0.0};
        }
    }

    /// The hourly employee's holiday pay: booked period by period, and earned per accrual
    /// year as the holiday ledger computes it on the last period. The ledger holds gross
    /// or net holiday pay, as its line says.
    void LaesFerie(Udtraek& u)
    {
        const std::string cpr = kTime;
        // Builds the key shared by both holiday maps, such as "0202902222 optjeningsår 2024". The
        // second test writes that key out by hand, so the wording must match.
        const auto hvem = [&cpr](int aar) {
            return platform::text::Format("%s optjeningsår %d", cpr.c_str(), aar);
        };
        // Gross and net are both summed, because only the ledger's line, read further down, tells
        // which of them its accrual is to be compared with.
        std::map<int, double> brutto;
        std::map<int, double> netto;
        CMedarbejdereTabel tabel(m_db);
        // Reused for each row, so after the loop it holds the period with the latest end date,
        // thanks to the sorting. The ledger then gets its address, so it must outlive saldo's use
        // of it.
        CMedarbejderData sidste;
        ASSERT_EQ(tabel.OpenSql(tabel.TableSql("select * from %s where cpr_nr = ? and se_nr = ? "
                                               "and nyeste = 0 order by slutdato"),
                                {cpr, kSeA}),
                  1);
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            tabel.ReadRow(sidste, nullptr);
            // The end date decides the year. The fortnight from 26 August to 8 September counts
            // wholly in accrual year 2024, although it starts in 2023's.
            const int aar = CFerieAar::GetOptjeningsaar(sidste.slutdato);
            brutto[aar] += sidste.feriepenge;
            netto[aar] += sidste.bogf_ferie;
        }
        tabel.Close();
        CFerieSaldo saldo(m_db);
        saldo.SetMedarbejder(&sidste);
        CFerieSaldoArray linjer;
        ASSERT_TRUE(saldo.ComputeCurrent(linjer));
        ASSERT_FALSE(linjer.empty());
        for (const CFerieSaldoLinje& linje : linjer)
        {
            u.ferieOptjent[hvem(linje.aar)] = linje.godtg;
            // A year with nothing booked gives 0.00 here, so an accrual found only in the ledger
            // is still compared.
            u.ferieBogfoert[hvem(linje.aar)] = linje.brutto ? brutto[linje.aar] : netto[linje.aar];
        }
        // Adds the years with booked holiday pay that the ledger left out. They get no entry in
        // ferieOptjent, so Krydstjek compares them with 0.00 and reports any amount.
        for (const auto& [aar, beloeb] : netto)
            if (!u.ferieBogfoert.count(hvem(aar)))
                u.ferieBogfoert[hvem(aar)] = beloeb;
    }

    Udtraek LaesAlt()
    {
        // A fatal failure in one reader returns to this function and the next reader still runs,
        // so both tests check HasFatalFailure before using the result.
        Udtraek u;
        LaesLoensedler(u);
        LaesIndberetninger(u);
        LaesBankfiler(u);
        LaesBogfoering(u);
        LaesAarstotaler(u);
        LaesFerie(u);
        return u;
    }

    // Start-up's services are taken back at the end.
    testsupport::CSavedServices m_services;
    CFirmaData m_firma;
    std::string m_loensedler;
    // Set by AfregnFerie when October is run for the leaving employee, and empty until then.
    CFratraedelsesferie::Resultat m_fratraedelse;
};

TEST_F(AaretRundt, TheYearsOutputsAgree)
{
    KoerAaret();
    ASSERT_FALSE(HasFatalFailure());
    const Udtraek u = LaesAlt();
    ASSERT_FALSE(HasFatalFailure());
    // Twelve months, 26 fortnights and the ten months of the leaving employee: 48 payslips.
    EXPECT_EQ(u.loensedler.size(), 12u + 26u + 10u);
    // Together with the lookups in Krydstjek, equal sizes prove that no report stands without a
    // payslip.
    EXPECT_EQ(u.indberetninger.size(), u.loensedler.size());
    EXPECT_EQ(u.bank.size(), u.loensedler.size());
    GemPdf(u);
    for (const std::string& fejl : Krydstjek(u))
        ADD_FAILURE() << fejl;

    // The leaving employee's holiday allowance was paid in October.
    EXPECT_GT(m_fratraedelse.godtgoerelse, 0.0);
    // at() throws on a missing key, where operator[] would not compile on the const map, so a
    // period that was never read cannot pass as zero.
    EXPECT_GT(u.loensedler.at({kFratraeder, "20241031"}).aIndkomst,
              u.loensedler.at({kFratraeder, "20240930"}).aIndkomst);

    // The free card ran out in the spring: tax-free at first, taxed afterwards.
    EXPECT_EQ(u.loensedler.at({kTime, "20240114"}).aSkat, 0.0);
    // Each fortnight pays at least 74 × 160 = 11840, so the 60000 are used up long before this
    // thirteenth period.
    EXPECT_GT(u.loensedler.at({kTime, "20240630"}).aSkat, 0.0);
}

TEST_F(AaretRundt, EveryCrossCheckSeesADifferenceOfOneOere)
{
    KoerAaret();
    ASSERT_FALSE(HasFatalFailure());
    const Udtraek korrekt = LaesAlt();
    ASSERT_FALSE(HasFatalFailure());
    // The untouched outputs must agree; otherwise a difference found below might have been there
    // before the change.
    ASSERT_TRUE(Krydstjek(korrekt).empty());

    // One employee and period from each pay rhythm: a month that ends in May and a fortnight that
    // ends in August, which also fix the voucher months changed below.
    const Noegle maj{kFast, "20240531"};
    const Noegle time{kTime, "20240811"};
    struct Tilfaelde
    {
        const char* navn;
        std::function<void(Udtraek&)> aendr;
        /// What the one difference must name.
        std::vector<std::string> naevner;
    };
    const std::vector<Tilfaelde> tilfaelde = {
        {"lønseddel A-skat", [&](Udtraek& u) { u.loensedler[maj].aSkat += 0.01; },
         {kFast, "20240531", "A-skat"}},
        {"indberetning A-indkomst", [&](Udtraek& u) { u.indberetninger[time].aIndkomst -= 0.01; },
         {kTime, "20240811", "A-indkomst"}},
        {"indberetning AM-bidrag", [&](Udtraek& u) { u.indberetninger[maj].ambi += 0.01; },
         {kFast, "20240531", "AM-bidrag"}},
        {"indberetning ATP", [&](Udtraek& u) { u.indberetninger[time].atp += 0.01; },
         {kTime, "20240811", "ATP"}},
        {"bankfil", [&](Udtraek& u) { u.bank[time] += 0.01; },
         {kTime, "20240811", "udbetaling"}},
        {"bogføring A-skat", [&](Udtraek& u) { u.bogfoering["202405"].aSkat -= 0.01; },
         {"202405", "A-skat"}},
        {"bogføring ATP", [&](Udtraek& u) { u.bogfoering["202408"].atp += 0.01; },
         {"202408", "ATP"}},
        {"årstotal", [&](Udtraek& u) { u.aarstotaler[kFratraeder].ambi += 0.01; },
         {kFratraeder, "året", "AM-bidrag"}},
        {"ferieregnskab",
         [&](Udtraek& u) { u.ferieOptjent[kTime + " optjeningsår 2024"] -= 0.01; },
         {kTime, "optjeningsår 2024", "feriepenge"}},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        // Each case starts from a fresh copy, so the changes do not add up and a difference can
        // only come from the case itself.
        Udtraek u = korrekt;
        t.aendr(u);
        // The check the output takes part in fails, naming employee, period and field
        // (a change can also show in a second check, such as a year's sum).
        const std::vector<std::string> fejl = Krydstjek(u);
        // One single message must contain all the words. A changed May A-skat on the payslip also
        // upsets the year's sum, but that message lacks "20240531" and so does not count as the
        // check being tried.
        const bool naevnt = std::any_of(fejl.begin(), fejl.end(), [&](const std::string& f) {
            return std::all_of(t.naevner.begin(), t.naevner.end(), [&](const std::string& ord) {
                return f.find(ord) != std::string::npos;
            });
        });
        EXPECT_TRUE(naevnt) << t.navn << ": " << ::testing::PrintToString(fejl);
    }
}

} // namespace
