/*
 * Builds vouchers from payroll rows in a test database and checks the lines that come out: key,
 * side, amount, account and date. A test saves employee rows and addition lines, adjusts the
 * selection through the reference the voucher hands out, calls Build and then reads the full list
 * or the list of lines with amounts. Account mappings live in the shared company settings, where a
 * build looks them up and the account tests write them back. Database failures are planned after
 * the rows are saved, and must give -1 and a message instead of a partial voucher.
 */
#include "bookkeeping/CBogfBilag.h"

#include "data/CBeloebFormat.h"

#include "data/CFirmaSettings.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "data/MedarbejdereTestSupport.h"

#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <map>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{
const std::string kCpr1 = "0101801235";
const std::string kCpr2 = "0202802346";
const CDateTime kMar(2025, 3, 31);

class BogfBilagTest : public testsupport::DatabaseTest
{
protected:
    // The voucher gets pointers to the database and to m_firma, so entries a test later adds to
    // m_firma reach the next build. The selection is March 2025 by disposition date, which the
    // rows from Row() fall within unless a test moves them.
    BogfBilagTest() : m_medarbejdere(&m_db), m_tf(&m_db), m_extra(&m_db), m_firma(kSeA)
    {
        m_medarbejdere.CreateTable();
        m_tf.CreateTable();
        m_extra.CreateTable();
        m_bilag = std::make_unique<CBogfBilag>(&m_db, kSeA, &m_firma);
        CUdvaelgelse& u = m_bilag->Udvaelgelse();
        u.kind = CUdvaelgelse::kMaaned;
        u.dateColumn = CUdvaelgelse::kDispdato;
        u.month = 3;
        u.year = 2025;
    }

    /// A closed row of March 2025 (closed rows are read as stored).
    CMedarbejderData Row(const std::string& cpr, int afdeling = 0)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, false, kMar);
        m.afdeling = afdeling;
        return m;
    }

    // ASSERT_TRUE returns from this helper only; the calling test runs on after a failed save,
    // though it is marked as failed.
    void Save(const CMedarbejderData& m) { ASSERT_TRUE(m_medarbejdere.Save(m, true)); }

    // The line's period is the single date kMar, the same as the rows from Row(). The code passed
    // here turns up as the kind of the voucher line: code 1 gives kind 1, code 4 gives kind 4.
    void AddTf(const std::string& cpr, int kode, const std::string& text, double total)
    {
        CTillaegFradragData line;
        line.InitForPeriod(kSeA, cpr, kMar, kMar, false, false, false, false, false);
        line.kode = kode;
        line.text = text;
        line.total = total;
        ASSERT_TRUE(m_tf.WriteRow(line, true));
    }

    // Looks only among lines of kind 0, since addition lines carry an empty posting key. An
    // unknown key throws, which fails the test with the key's name instead of returning a line
    // that isn't there. The reference points into the voucher's list, so take a copy if it must
    // outlive a rebuild.
    const CBogfLinie& Key(const std::string& key) const
    {
        for (const CBogfLinie& l : m_bilag->AllLines())
            if (l.kind == 0 && l.postingKey == key)
                return l;
        throw std::runtime_error("no key " + key);
    }

    // The pointers keep list order, which lets a test tell two lines of one text apart by index.
    // They point into the voucher's list and must be fetched anew after a build.
    std::vector<const CBogfLinie*> Lines(const std::string& label) const
    {
        std::vector<const CBogfLinie*> found;
        for (const CBogfLinie& l : m_bilag->AllLines())
            if (l.label == label)
                found.push_back(&l);
        return found;
    }

    // Clears first, so that a second build in one test doesn't add to the lines of the first. The
    // result is 0 on success and -1 when rows could not be read.
    int Build()
    {
        m_bilag->Clear();
        return m_bilag->BuildLines({});
    }

    CMedarbejdereTabel m_medarbejdere;
    CTillaegFradragTabel m_tf;
    CMedarbejdereExtraTabel m_extra;
    // Declared before m_bilag, which points to it: members are destroyed in reverse order, so the
    // voucher goes first.
    CFirmaSettings m_firma;
    std::unique_ptr<CBogfBilag> m_bilag;
};

TEST_F(BogfBilagTest, NoRowsGiveZeroKeysAndEmptyDate)
{
    ASSERT_EQ(Build(), 0);
    // The fixed keys are listed even when no employee has a row, so 72 is the base count that
    // other tests add to.
    ASSERT_EQ(m_bilag->AllLines().size(), 72u);
    EXPECT_EQ(m_bilag->AllLines().front().postingKey, "fast_lon");
    EXPECT_EQ(m_bilag->AllLines().back().postingKey, "stbededag");
    for (const CBogfLinie& l : m_bilag->AllLines())
        EXPECT_EQ(l.amount, 0.0) << l.postingKey;
    EXPECT_TRUE(m_bilag->LinesWithAmounts().empty());
    // An OLE date of 0 is the empty date: without rows there is no disposition date to take.
    EXPECT_EQ(m_bilag->GetVoucherDate().GetOleDate(), 0.0);
    // 2025 is after 2011: the telephone labels.
    EXPECT_EQ(Key("multimedie_debet").label, "Værdi af fri telefon m.m.");
    // Labels are chosen during the build, so the new year shows only after rebuilding. 2011 itself
    // still gets the multimedia text, which puts the change after that year.
    m_bilag->Udvaelgelse().year = 2011;
    Build();
    EXPECT_EQ(Key("multimedie_kredit").label, "Fradrag, Værdi af multimedie");
}

TEST_F(BogfBilagTest, KeysTakeTheirSourcesAndSides)
{
    CMedarbejderData a = Row(kCpr1);
    a.atp = 99.0;
    a.udbetaling = -1000.0;
    // Scheme 3 sends the S&H amounts to the pension key, 50.00 + 25.00 = 75.00. The free-choice
    // scheme is set to 2 but has no amounts, so its three target keys must stay at 0.
    a.sh_til_pens_ordning = 3;
    a.sh_saldo_til_pens_beloeb = 50.0;
    a.sh_til_pens_periode = 25.0;
    a.fv_til_pens_ordning = 2;
    a.dispdato = CDateTime(2025, 3, 28);
    Save(a);
    CMedarbejderData b = Row(kCpr2);
    b.udbetaling = 0.0;
    // Saved second but dated earlier than the 28th, so the voucher date can't simply be that of
    // the first row saved.
    b.dispdato = CDateTime(2025, 3, 5);
    Save(b);
    ASSERT_EQ(Build(), 0);

    // ATP: the employer's share is twice the employee's 99,00.
    EXPECT_DOUBLE_EQ(Key("atpdebet").amount, 198.0);
    EXPECT_TRUE(Key("atpdebet").debit);
    EXPECT_DOUBLE_EQ(Key("atpkredit").amount, 198.0);
    EXPECT_FALSE(Key("atpkredit").debit);
    EXPECT_DOUBLE_EQ(Key("atp").amount, 99.0);
    // A negative payout is carried over, never paid.
    EXPECT_DOUBLE_EQ(Key("bogf_negativ_lqn").amount, 1000.0);
    EXPECT_DOUBLE_EQ(Key("udbetaling").amount, 0.0);
    // The S&H transfer reaches only its target; a free-choice transfer of 0 goes nowhere.
    for (const char* key : {"sh_til_kapital", "sh_til_amp", "fv_til_kapital", "fv_til_pens",
                            "fv_til_amp"})
        EXPECT_EQ(Key(key).amount, 0.0) << key;
    EXPECT_DOUBLE_EQ(Key("sh_til_pens").amount, 75.0);
    // The earliest disposition date.
    EXPECT_EQ(m_bilag->GetVoucherDate().Format("%d-%m-%Y"), "05-03-2025");
    // Lines with amounts: only the non-zero keys, in list order.
    std::vector<std::string> keys;
    for (const CBogfLinie& l : m_bilag->LinesWithAmounts())
        keys.push_back(l.postingKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"sh_til_pens", "atpdebet", "atpkredit", "atp",
                                              "bogf_negativ_lqn"}));
}

TEST_F(BogfBilagTest, HeldBackHolidayPayOnlyOnOwnCardsFrom2020)
{
    CMedarbejderData m = Row(kCpr1);
    m.bogf_optj_ferie = 500.0;
    Save(m);
    ASSERT_EQ(Build(), 0);
    // Holiday pay is earned, but without an extra record naming the employer as payer nothing
    // counts as held back.
    EXPECT_EQ(Key("indeholdte_fp").amount, 0.0);

    CMedarbejdereExtraData extra;
    extra.se_nr = kSeA;
    extra.cpr_nr = kCpr1;
    // The extra record carries the same company, employee and end date as the payroll row, which
    // is how it belongs to that row and not to another period.
    extra.slutdato = kMar;
    extra.feriepengeUdbetaler = "egen";
    ASSERT_TRUE(m_extra.Save(extra, true));
    ASSERT_EQ(Build(), 0);
    // The same 500.00 now stands under both keys: the held-back amount is taken besides the earned
    // holiday pay and does not replace it.
    EXPECT_DOUBLE_EQ(Key("indeholdte_fp").amount, 500.0);
    EXPECT_DOUBLE_EQ(Key("bogf_optj_ferie").amount, 500.0);
}

TEST_F(BogfBilagTest, AdditionLinesMergeByTextAndKind)
{
    Save(Row(kCpr1));
    Save(Row(kCpr2));
    // Lines merge across employees when both text and kind agree: 100.00 + 250.50 = 350.50 on the
    // debit side. The 40.00 has the same text but kind 2, so it stays a line of its own on the
    // credit side.
    AddTf(kCpr1, 1, "Bonus", 100.0);
    AddTf(kCpr2, 1, "Bonus", 250.5);
    AddTf(kCpr1, 2, "Bonus", 40.0);
    AddTf(kCpr1, 3, "Refusion", 10.0);
    AddTf(kCpr2, 3, "Refusion", -10.0);
    ASSERT_EQ(Build(), 0);

    const auto bonus = Lines("Bonus");
    ASSERT_EQ(bonus.size(), 2u);
    EXPECT_EQ(bonus[0]->kind, 1);
    EXPECT_TRUE(bonus[0]->debit);
    EXPECT_DOUBLE_EQ(bonus[0]->amount, 350.5);
    EXPECT_EQ(bonus[1]->kind, 2);
    EXPECT_FALSE(bonus[1]->debit);
    EXPECT_DOUBLE_EQ(bonus[1]->amount, 40.0);
    // Cancelled to exactly 0: kept in all lines, left out of the lines with amounts.
    ASSERT_EQ(Lines("Refusion").size(), 1u);
    // The 72 fixed keys plus two Bonus lines and one Refusion line. The cancelled line is still
    // counted here, while only the two Bonus lines have an amount.
    EXPECT_EQ(m_bilag->AllLines().size(), 75u);
    EXPECT_EQ(m_bilag->LinesWithAmounts().size(), 2u);
}

TEST_F(BogfBilagTest, AfterTaxAdditionsAreDebitAndAfterTaxDeductionsCredit)
{
    Save(Row(kCpr1));
    Save(Row(kCpr2));
    // The expected sums span both employees: 125.40 + 74.35 = 199.75 for the addition and 310.50 +
    // 289.25 = 599.75 for the deduction.
    AddTf(kCpr1, 3, "Refusion", 125.40);
    AddTf(kCpr2, 3, "Refusion", 74.35);
    AddTf(kCpr1, 4, "Kantine", 310.50);
    AddTf(kCpr2, 4, "Kantine", 289.25);
    // One text as an addition and as a deduction after tax: two lines, one on each side.
    AddTf(kCpr1, 3, "Telefon", 150.00);
    AddTf(kCpr2, 4, "Telefon", 99.95);
    ASSERT_EQ(Build(), 0);

    struct Want
    {
        const char* label;
        int kind;
        bool debit;
        double amount;
    };
    const Want want[] = {
        {"Refusion", 3, true, 199.75},
        {"Kantine", 4, false, 599.75},
        {"Telefon", 3, true, 150.00},
        {"Telefon", 4, false, 99.95},
    };
    // The exact count is needed besides the lookups below, which would not notice an extra line.
    ASSERT_EQ(m_bilag->LinesWithAmounts().size(), 4u);
    for (const Want& w : want)
    {
        SCOPED_TRACE(testing::Message() << w.label << " " << w.kind);
        const CBogfLinie* found = nullptr;
        // Label and kind are compared together, since Telefon occurs once as kind 3 and once as
        // kind 4.
        for (const CBogfLinie& l : m_bilag->LinesWithAmounts())
            if (l.label == w.label && l.kind == w.kind)
                found = &l;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->debit, w.debit);
        EXPECT_DOUBLE_EQ(found->amount, w.amount);
        // Addition lines have no fixed key; text and kind are what identify them, also when an
        // account is looked up.
        EXPECT_TRUE(found->postingKey.empty());
    }
}

TEST_F(BogfBilagTest, EveryKeyTakesItsOwnColumns)
{
    // Every source column holds a value no other column holds and none is 0, so a term
    // dropped, doubled or taken from another column changes a key.
    CMedarbejderData m = Row(kCpr1);
    m.fast_lon = 30011;
    m.time_lon = 4012;
    m.akkord_lon = 2013;
    m.a_skat = 9000;
    m.sh_ubeskat_a_skat = 15;
    m.sh_beskat_a_skat = 14;
    m.fv_ubeskat_a_skat = 12;
    m.fv_beskat_a_skat = 11;
    m.bogf_ferie_a_skat = 13;
    // Some keys add up two columns: 3605 + 3806 = 7411 here, 61 + 59 = 120 for koersel and 31 + 32
    // = 63 for mp+mpf. Others put one column on both sides, such as fribil.
    m.b_indkomst = 3605;
    m.b_indk_ejam = 3806;
    m.kapital_egen = 14000;
    m.kapital_firma = 18000;
    m.pens_egen = 1400;
    m.pens_firma = 1800;
    m.amp_egen = 140;
    m.amp_firma = 180;
    m.a_conto = 1101;
    m.fradrag_a_conto = 1102;
    m.jubigrat = 700;
    m.fratraed_godtg = 600;
    m.saerlig_indkomst = 1203;
    m.kostlogi = 2103;
    m.bestyr = 1304;
    m.atp = 97.15;
    m.dagpenge = 48;
    m.koersel = 61;
    m.rejse = 59;
    m.ambi = 2400;
    m.sh_ubeskat_ambi = 25;
    m.sh_beskat_ambi = 24;
    m.fv_ubeskat_ambi = 22;
    m.fv_beskat_ambi = 21;
    m.bogf_ambi_ferie = 23;
    m.sh_ubeskat_til_beskat = 504;
    m.sh_til_beskat = 403;
    m.sh_beskat = 251;
    m.sh_beskat_til_udbetaling = 152;
    m.udbetaling = 18765.43;
    m.negativ_lqn = 150;
    m.bogf_optj_ferie = 2121;
    m.bogf_ferie = 2020;
    m.mp = 31;
    m.mpf = 32;
    m.mpsyg = 5;
    m.fribil = 1901;
    m.fritlf = 5412;
    m.lonindhold = 777;
    m.fv_ubeskat_til_beskat = 707;
    m.fv_til_beskat = 606;
    m.fv_beskat = 353;
    m.fv_beskat_til_udbetaling = 254;
    m.multimedie = 2002;
    m.felt50 = 5007;
    m.felt51 = 5108;
    m.felt52 = 5209;
    m.felt53 = 5310;
    m.felt55 = 5511;
    m.sundhed = 2604;
    m.feriefridageAfholdDage = 2.5;
    m.feriefridageAfholdSats = 812.30;
    m.feriefridageUdbetalDage = 1.5;
    m.feriefridageUdbetalSats = 790.10;
    // Three decimals on purpose of the rounding below: 135.456 is compared as 135.46.
    m.stBedBeloeb = 135.456;
    Save(m);
    ASSERT_EQ(Build(), 0);

    // Side (D debit, K credit) and amount of every key.
    const std::map<std::string, std::pair<char, double>> want = {
        {"fast_lon", {'D', 30011}},
        {"time_lon", {'D', 4012}},
        {"akkord_lon", {'D', 2013}},
        // 9,000 + 15 + 14 + 12 + 11 + 13: the tax withheld from every payout.
        {"a_skat", {'K', 9065}},
        {"b_indkomst", {'D', 7411}},
        {"kapital_egen", {'K', 14000}},
        {"kapital_debet", {'D', 18000}},
        {"kapital_kredit", {'K', 18000}},
        {"pens_egen", {'K', 1400}},
        {"pens_debet", {'D', 1800}},
        {"pens_kredit", {'K', 1800}},
        {"amp_egen", {'K', 140}},
        {"amp_debet", {'D', 180}},
        {"amp_kredit", {'K', 180}},
        {"a_conto", {'D', 1101}},
        {"fradrag_a_conto", {'K', 1102}},
        {"jubigrat", {'D', 700}},
        {"fratraed_godtg", {'D', 600}},
        {"saerlig_indkomst", {'D', 1203}},
        {"kostlogi_debet", {'D', 2103}},
        {"kostlogi_kredit", {'K', 2103}},
        {"bestyr", {'D', 1304}},
        // The employer pays twice the employee's ATP.
        {"atpdebet", {'D', 194.30}},
        {"atpkredit", {'K', 194.30}},
        {"atp", {'K', 97.15}},
        {"dagpenge", {'D', 48}},
        {"koersel", {'D', 120}},
        // 2,400 + 25 + 24 + 22 + 21 + 23.
        {"ambi", {'K', 2515}},
        {"sh_ubeskat_til_beskat", {'D', 504}},
        {"sh_til_beskat", {'D', 403}},
        {"sh_beskat", {'K', 251}},
        {"sh_beskat_til_udbetaling", {'D', 152}},
        {"negativ_lqn", {'K', 150}},
        {"udbetaling", {'K', 18765.43}},
        {"bogf_optj_ferie", {'D', 2121}},
        {"bogf_ferie", {'K', 2020}},
        {"mp+mpf", {'K', 63}},
        {"mpsyg", {'K', 5}},
        {"fribil_debet", {'D', 1901}},
        {"fribil_kredit", {'K', 1901}},
        {"fritlf_debet", {'D', 5412}},
        {"fritlf_kredit", {'K', 5412}},
        {"offrest", {'K', 777}},
        {"fv_ubeskat_til_beskat", {'D', 707}},
        {"fv_til_beskat", {'D', 606}},
        {"fv_beskat", {'K', 353}},
        {"fv_beskat_til_udbetaling", {'D', 254}},
        {"multimedie_debet", {'D', 2002}},
        {"multimedie_kredit", {'K', 2002}},
        {"felt50", {'D', 5007}},
        {"felt50_kredit", {'K', 5007}},
        {"felt51", {'D', 5108}},
        {"felt51_kredit", {'K', 5108}},
        {"felt52", {'D', 5209}},
        {"felt52_kredit", {'K', 5209}},
        {"felt53", {'D', 5310}},
        {"felt53_kredit", {'K', 5310}},
        {"felt55", {'D', 5511}},
        {"felt55_kredit", {'K', 5511}},
        {"sundhed_debet", {'D', 2604}},
        {"sundhed_kredit", {'K', 2604}},
        // 2.5 days at 812.30 taken and 1.5 days at 790.10 paid out.
        {"afhold_feriefridage", {'D', 2030.75}},
        {"udbetal_feriefridage", {'D', 1185.15}},
        {"stbededag", {'D', 135.46}},
    };
    std::map<std::string, std::pair<char, double>> got;
    for (const CBogfLinie& l : m_bilag->LinesWithAmounts())
    {
        EXPECT_EQ(l.kind, 0) << l.label;
        // Amounts are rounded before the comparison, because products such as 2.5 * 812.30 need
        // not be exact in binary and the maps are compared with plain equality.
        got[l.postingKey] = {l.debit ? 'D' : 'K', RoundBeloeb(l.amount)};
    }
    // Comparing whole maps also catches a key that has an amount but is missing from the expected
    // list, which a lookup of each expected key would not.
    EXPECT_EQ(got, want);
}

TEST_F(BogfBilagTest, DepartmentEntriesOverrideOnlyForOneDepartment)
{
    CMedarbejderData a = Row(kCpr1, 1);
    a.fast_lon = 1000.0;
    Save(a);
    CMedarbejderData b = Row(kCpr2, 2);
    b.fast_lon = 2000.0;
    Save(b);
    AddTf(kCpr1, 1, "Bonus", 100.0);
    // The arguments are kind, label, posting key, account and department, where -1 marks a general
    // entry. The department list below holds account 1011 for the same key in department 1.
    m_firma.bogfkntnumre.push_back(std::make_unique<CBogfSettings>(0, "Fast løn", "fast_lon",
                                                                    "1010", -1));
    // The posting key is empty, so this entry can only find its line by kind 1 and the text Bonus.
    m_firma.bogfkntnumre.push_back(std::make_unique<CBogfSettings>(1, "Bonus", "", "1020", -1));
    m_firma.bogfafdkntnumre.push_back(std::make_unique<CBogfSettings>(0, "Fast løn", "fast_lon",
                                                                       "1011", 1));

    CUdvaelgelse& u = m_bilag->Udvaelgelse();
    u.useDepartments = true;
    // With two departments the amounts are summed, 1000 + 2000 = 3000, and one line can't carry
    // department 1's account for both. The general 1010 therefore applies.
    u.departments = {1, 2};
    ASSERT_EQ(Build(), 0);
    EXPECT_EQ(Key("fast_lon").account, "1010");
    EXPECT_FALSE(Key("fast_lon").departmentAccount);
    EXPECT_DOUBLE_EQ(Key("fast_lon").amount, 3000.0);
    EXPECT_EQ(Lines("Bonus")[0]->account, "1020");

    // The selection narrows the rows as well as the account: only the first employee's 1000 is
    // left. The general 1010 is kept beside the department's 1011.
    u.departments = {1};
    ASSERT_EQ(Build(), 0);
    EXPECT_EQ(Key("fast_lon").account, "1011");
    EXPECT_TRUE(Key("fast_lon").departmentAccount);
    EXPECT_EQ(Key("fast_lon").generalAccount, "1010");
    EXPECT_DOUBLE_EQ(Key("fast_lon").amount, 1000.0);
}

TEST_F(BogfBilagTest, StoreAccountAddsUpdatesAndRemovesEntries)
{
    ASSERT_EQ(Build(), 0);
    // A copy, so changing its account leaves the voucher's own line alone; StoreAccount is then
    // tested on the mapping only.
    CBogfLinie line = Key("a_skat");
    line.account = "7200";
    m_bilag->StoreAccount(line, false, -1);
    EXPECT_TRUE(m_bilag->IsMappingChanged());
    ASSERT_EQ(m_firma.bogfkntnumre.size(), 1u);
    EXPECT_EQ(m_firma.bogfkntnumre[0]->sKnt, "7200");
    EXPECT_EQ(m_firma.bogfkntnumre[0]->iAfdID, -1);
    // The entry for this key exists now, so storing again must change it in place; a second entry
    // would make the lookup ambiguous.
    line.account = "7201";
    m_bilag->StoreAccount(line, false, -1);
    ASSERT_EQ(m_firma.bogfkntnumre.size(), 1u);
    EXPECT_EQ(m_firma.bogfkntnumre[0]->sKnt, "7201");

    // A department entry, then taken away again: the general account applies.
    line.account = "1255";
    line.departmentAccount = true;
    m_bilag->StoreAccount(line, false, 4);
    ASSERT_EQ(m_firma.bogfafdkntnumre.size(), 1u);
    EXPECT_EQ(m_firma.bogfafdkntnumre[0]->iAfdID, 4);
    // Clearing the flag and passing department 4 removes that department's entry. The general
    // entry from before must survive, so one list ends empty and the other keeps its single entry.
    line.departmentAccount = false;
    line.account = "7201";
    m_bilag->StoreAccount(line, true, 4);
    EXPECT_TRUE(m_firma.bogfafdkntnumre.empty());
    EXPECT_EQ(m_firma.bogfkntnumre.size(), 1u);
}

TEST_F(BogfBilagTest, PerEmployeeLinesCarryNameAndOwnDate)
{
    CMedarbejderData a = Row(kCpr1);
    a.navn = "Anne Kirstine Sørensen";
    a.atp = 10.0;
    a.dispdato = CDateTime(2025, 3, 20);
    Save(a);
    // A current row dated April with the same ATP of 10.00. It lies outside the March selection,
    // so the employee's ATP must stay 10.00 and not become 20.00, and the date must stay 20 March.
    CMedarbejderData cur = a;
    cur.nyeste = true;
    cur.slutdato = CDateTime(2025, 4, 30);
    cur.dispdato = CDateTime(2025, 4, 30);
    Save(cur);
    CMedarbejderData b = Row(kCpr2);
    b.dispdato = CDateTime(2025, 3, 3);
    Save(b);

    std::vector<CBogfLinie> lines;
    std::vector<CDateTime> dates;
    ASSERT_EQ(m_bilag->BuildPerEmployee(lines, dates), 0);
    // Two employees with the 72 fixed keys each. The dates run parallel to the lines, so indices 0
    // to 71 belong to the first employee and 72 starts the second.
    ASSERT_EQ(lines.size(), 144u);
    ASSERT_EQ(dates.size(), 144u);
    // The name is cut to its first 15 characters, "Anne Kirstine S", before the key's own label
    // follows.
    EXPECT_EQ(lines[30].label, "Mirv Anne Kirstine S Lønmodtagers ATP");
    EXPECT_DOUBLE_EQ(lines[30].amount, 10.0);
    EXPECT_EQ(dates[0].Format("%d%m%y"), "200325");
    EXPECT_EQ(dates[72].Format("%d%m%y"), "030325");
    // The whole voucher is rebuilt afterwards.
    EXPECT_DOUBLE_EQ(Key("atp").amount, 10.0);
    // The per-employee dates were 20 and 3 March; the voucher as a whole takes the earlier one.
    EXPECT_EQ(m_bilag->GetVoucherDate().Format("%d%m%y"), "030325");
}
} // namespace

TEST_F(BogfBilagTest, AnEmployeeWhoseRowsCannotBeReadStopsThePerEmployeeVoucherAndSaysSo)
{
    Save(Row(kCpr1));
    CMedarbejderData current = testsupport::MakeMedarbejder(kSeA, kCpr2, true, kMar);
    Save(current);
    // Planned only after both rows are saved, and in force until the test ends. The first employee
    // can still be read, yet the whole result is -1: one unreadable employee is enough to stop the
    // voucher.
    testsupport::CLaesefejlFor fejl(kCpr2);
    std::vector<CBogfLinie> lines;
    std::vector<CDateTime> dates;
    m_messages.Expect("Lønrækkerne kunne ikke læses.");
    EXPECT_EQ(m_bilag->BuildPerEmployee(lines, dates), -1);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(BogfBilagTest, AnEmployeeWhoseRowsCannotBeReadGivesNoVoucherAndIsNamedWithTheCause)
{
    // From the 2020 holiday act the employer's own holiday cards are asked of the extra
    // record; the lines come through the run's cache, or one employee at a time without it.
    for (const std::string& cpr : {kCpr1, kCpr2})
    {
        Save(Row(cpr));
        AddTf(cpr, 1, "Tillæg", 1000.0);
    }
    struct Case
    {
        const char* sql;
        const char* bound;
        int code;
        const char* cause;
        bool firstNamed;
    };
    // The first case is bound to the second employee's number, so only that employee may be named.
    // In the second case both employees' additions fail, and both must be named.
    const Case cases[] = {
        {"MedarbejdereExtra", kCpr2.c_str(), SQLITE_IOERR, "Disken med databasen meldte en fejl.",
         false},
        // The cache of every line, then each employee's lines read without it.
        {"Tillaeg_fradrag", "", SQLITE_CORRUPT, "Databasefilen er beskadiget.", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql);
        m_messages.Expect("Bogføringsbilaget er ikke dannet.");
        {
            // The inner block limits the planned failure: it is gone before the message is checked
            // and before the next round or the final build reads the tables.
            platform::db::CPlannedStepFailure fejl({c.sql, c.bound, c.code});
            EXPECT_EQ(Build(), -1);
            // Shows that a statement really was made to fail. Without it, a changed SQL text could
            // leave the plan unused and the -1 would come from something else.
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        ASSERT_TRUE(m_messages.AllShown());
        const std::string& besked = m_messages.Shown().back();
        // The message shows the number grouped, 0202802346 as 02 02 80-2346. The line break and
        // the trailing spaces in the search text tie the match to the start of a line in the list.
        EXPECT_NE(besked.find("\n02 02 80-2346  "), std::string::npos) << besked;
        EXPECT_EQ(besked.find("\n01 01 80-1235  ") != std::string::npos, c.firstNamed)
            << besked;
        const std::size_t aarsag = besked.find(c.cause);
        EXPECT_NE(aarsag, std::string::npos) << besked;
        // Searching on from just past the first hit makes sure the cause is told once, even when
        // both employees failed for the same reason.
        EXPECT_EQ(besked.find(c.cause, aarsag + 1), std::string::npos) << besked;
    }
    // Read whole, both employees' lines are in the voucher.
    ASSERT_EQ(Build(), 0);
    ASSERT_EQ(Lines("Tillæg").size(), 1u);
    // 1000.00 from each employee, which also shows that the failed builds left nothing behind that
    // would be added twice.
    EXPECT_EQ(Lines("Tillæg")[0]->amount, 2000.0);
}

TEST_F(BogfBilagTest, SetAccountReachesBothListsAndRemembersTheGeneralAccount)
{
    CMedarbejderData a = Row(kCpr1, 3);
    a.a_skat = 500.0;
    Save(a);
    m_bilag->Udvaelgelse().useDepartments = true;
    // A single department is selected, which is the case where a department account can apply to
    // the line.
    m_bilag->Udvaelgelse().departments = {3};
    ASSERT_EQ(Build(), 0);
    CBogfLinie line = Key("a_skat");
    line.account = "7200";
    m_bilag->SetAccount(line, false);
    // The tax line is in both lists, since it has an amount, and SetAccount has to change it in
    // each; otherwise the two lists would show different accounts.
    ASSERT_EQ(m_bilag->LinesWithAmounts().size(), 1u);
    EXPECT_EQ(m_bilag->LinesWithAmounts()[0].account, "7200");
    EXPECT_EQ(Key("a_skat").account, "7200");

    // For department 3 only: the general 7200 stays behind the line and in the mapping.
    line.account = "7210";
    line.departmentAccount = true;
    m_bilag->SetAccount(line, false);
    EXPECT_EQ(Key("a_skat").generalAccount, "7200");
    EXPECT_TRUE(m_bilag->LinesWithAmounts()[0].departmentAccount);
    ASSERT_EQ(m_firma.bogfafdkntnumre.size(), 1u);
    EXPECT_EQ(m_firma.bogfafdkntnumre[0]->iAfdID, 3);
    EXPECT_EQ(m_firma.bogfkntnumre[0]->sKnt, "7200");
    ASSERT_EQ(Build(), 0);
    // The build clears the lines and looks the accounts up again, so 7210 can only come from the
    // entry stored for department 3.
    EXPECT_EQ(Key("a_skat").account, "7210");
}
