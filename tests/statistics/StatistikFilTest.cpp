/*
 * Checks the file that CStatistikFil makes for one run, both its exact content and the cases where
 * it is refused. SetUp stores a company, two employees with attributes, and a run with spells and
 * values; the tests then change single rows with SQL or plant read failures before building. Write
 * puts the result at a path and reports through m_messages, where a text is announced with Expect
 * before the call that shows it. Byg takes no path and hands back outcome, message and bytes. A
 * record is 100 bytes followed by CR LF, so positions advance in steps of 102.
 */
#include "statistics/CStatistikFil.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"

#include "platform/FileIo.h"
#include "platform/Text.h"
#include "platform/db/StepFailure.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

const std::string kCprB = "0202802222";

class StatistikFilTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The order matters from here on: tables before rows, the run before its spells, and a
        // spell before its values, because the later rows carry the ids of the earlier ones.
        CVirksomhedsdataTabel virksomheder(&m_db);
        ASSERT_EQ(virksomheder.CreateTable(), 1);
        CFirmaData firma;
        firma.se_nr = kSeA;
        firma.navn = "Bager Ærø ApS";
        firma.adresse1 = "Torvet 1";
        firma.postnr_by = "5970 Ærøskøbing";
        firma.da_kode = "123";
        ASSERT_EQ(virksomheder.Write(firma, true), 1);
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        ASSERT_EQ(CMedarbejdereExtraTabel(&m_db).CreateTable(), 1);
        for (CTabel* t : std::initializer_list<CTabel*>{&m_statistik, &m_statinfo, &m_statcpr,
                                                        &m_statrec})
            ASSERT_EQ(t->CreateTable(), 1);
        CStatudtrTabel(&m_db).CreateTable();

        CStatinfoData run;
        run.se_nr = kSeA;
        run.aar = 2024;
        m_run = m_statinfo.Save(run, true);

        // Anna has one spell for the whole year, and her number has leading blanks that must not
        // reach the file.
        Employee(kCpr, "Anna", "  7", 0, 0);
        Attributes(kCpr, "512010", 1, 9, 37.5, 25.0, 0.01, 2, "12345");
        const int a = Spell(kCpr, CDateTime(2024, 1, 1), CDateTime(2024, 12, 31), 4, false,
                            CDateTime(2019, 1, 1));
        // Two values for the same spell and field, one with beloeb set and one without, end up
        // side by side in a single record. Their size is the same with opposite signs, so the
        // rounding of halves shows in both directions.
        Value(a, 27, true, 2500.375);
        Value(a, 27, false, -2500.375);

        Employee(kCprB, "Bo", "", 1, 3);
        // Bo has a code of four digits, no production number and two spells. He covers the remark
        // about the code, the zero-filled fields and the repetition of lines per spell.
        Attributes(kCprB, "2512", 3, 1, 37.0, 0.0, 0.0, 3, "");
        Spell(kCprB, CDateTime(2024, 1, 1), CDateTime(2024, 6, 30), 1, true, CDateTime(2020, 3, 1));
        const int b2 = Spell(kCprB, CDateTime(2024, 7, 1), CDateTime(2024, 12, 31), 1, true,
                             CDateTime(2020, 3, 1));
        Value(b2, 36, false, 10.0);
    }

    void Employee(const std::string& cpr, const char* navn, const char* nr, int form, int periode)
    {
        CMedarbejderData m =
            testsupport::MakeMedarbejder(kSeA, cpr, true, CDateTime(2024, 12, 31));
        m.navn = navn;
        m.medarbnr = nr;
        m.afloen_form = form;
        m.afloen_periode = periode;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }

    // The row is dated 1 January 2024 and no spell starts before that, so one row serves both of
    // Bo's spells.
    void Attributes(const std::string& cpr, const char* disco08, int vilkaar, int jobstatus,
                    double normaluge, double feriedage, double pct, int stbededag,
                    const char* pnummer)
    {
        CStatistikData s;
        s.se_nr = kSeA;
        s.cpr_nr = cpr;
        s.dato = CDateTime(2024, 1, 1);
        s.disco08 = disco08;
        s.vilkaar = vilkaar;
        s.jobstatus = jobstatus;
        s.normaluge = normaluge;
        s.feriedageaar = feriedage;
        s.saerligfpct = pct;
        s.stbededag = stbededag;
        s.pnummer = pnummer;
        ASSERT_GT(m_statistik.Save(s, true), 0);
    }

    // Returns the id that Value needs. As it returns an int it cannot use ASSERT, which works only
    // in void functions.
    int Spell(const std::string& cpr, const CDateTime& from, const CDateTime& to, int aflform,
              bool paaTid, const CDateTime& ansat)
    {
        CStatcprData s;
        s.statid = m_run;
        s.cpr_nr = cpr;
        s.startopr = s.start = from;
        s.slutopr = s.slut = to;
        s.aflform = aflform;
        s.ansatpaatid = paaTid;
        s.ansatdato = ansat;
        if (cpr == kCpr)
            s.dato200 = s.dato300 = s.dato400 = ansat;
        return m_statcpr.Save(s, true);
    }

    void Value(int spell, int felt, bool beloeb, double korr)
    {
        CStatrecData v;
        v.statid = m_run;
        v.statcprid = spell;
        v.felt = felt;
        v.beloeb = beloeb;
        v.korr = korr;
        ASSERT_GT(m_statrec.Save(v, true), 0);
    }

    // These are built with the fixture, after m_db in the base class and before SetUp runs.
    CStatistikTabel m_statistik{&m_db};
    CStatinfoTabel m_statinfo{&m_db};
    CStatcprTabel m_statcpr{&m_db};
    CStatrecTabel m_statrec{&m_db};
    int m_run = -1;
};

TEST(StatistikFilVaerdier, HundredthsAndDecimals)
{
    const struct
    {
        // A half is rounded towards minus infinity: 2500.375 is 250037.5 hundredths and gives
        // 250037, while -2500.375 gives 250038 with a minus. The same rule turns -1234.125 into
        // 123413. These inputs are exact in binary, so the halves are true halves.
        double value;
        const char* want;
    } hundredths[] = {{2500.375, "0000250037+"}, {-2500.375, "0000250038-"},
                      {1234.5, "0000123450+"},   {-1234.125, "0000123413-"},
                      {7.5, "0000000750+"},      {0.0, "0000000000+"},
                      // The sign is the value's own, also where it rounds to 0; noise is 0.
                      {-0.004, "0000000000-"},   {-1e-12, "0000000000+"},
                      // Above 32 bits of hundredths.
                      {30000000.0, "3000000000+"}};
    for (const auto& c : hundredths)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CStatistikFil::Hundrededele(c.value), c.want);
    }
    // Hundredths again, but in 12 digits and without a sign place: 37.5 becomes 3750, and 0.01
    // becomes 1.
    EXPECT_EQ(CStatistikFil::Decimal(37.5), "000000003750");
    EXPECT_EQ(CStatistikFil::Decimal(37.0), "000000003700");
    EXPECT_EQ(CStatistikFil::Decimal(0.01), "000000000001");
}

TEST_F(StatistikFilTest, TwoEmployeesOneWithTwoSpellsGiveTheHandMadeFile)
{
    const std::string se = "11111111";
    // The two prefixes are 21 characters long and differ in the last one, the record type. The
    // company's da_kode 123 is filled with zeros on the left to five digits.
    const std::string p3 = se + "00" "00000" "00123" "3";
    const std::string p4 = se + "00" "00000" "00123" "4";
    // The number is stripped of its leading blanks and then filled with blanks to 15 places,
    // before the ten digits of the cpr number. Bo has no number, so his 15 places are blank.
    const std::string anna = std::string("7") + std::string(14, ' ') + "0101801235";
    const std::string bo = std::string(15, ' ') + "0202802222";
    // The start and end of the spell, four zeros and the production number. The number is filled
    // with zeros on the right, so 12345 becomes 1234500000 and an empty one ten zeros.
    const std::string aTail = "20240101" "20241231" "0000" "1234500000";
    const std::string b1Tail = "20240101" "20240630" "0000" "0000000000";
    const std::string b2Tail = "20240701" "20241231" "0000" "0000000000";
    std::vector<std::string> want = {
        "00000000000000000000131" + se + "00" "Bager Ærø ApS             "
        "Torvet 1                   " "5970" "0000000000",
        se + "00" "00000" "00123" "2" "Bager Ærø ApS                   "
        "Torvet 1                         " "5970" "0000000000",
        p3 + anna + "0100" "000000000001" "20190101" + aTail,
        p3 + anna + "0200" "000000000001" "20190101" + aTail,
        p3 + anna + "0350" "000000512010" "20190101" + aTail,
        p3 + anna + "0400" "000000000009" "20190101" + aTail,
        p3 + anna + "0600" "000000003750" "00000000" + aTail,
        p3 + anna + "0610" "000000002500" "00000000" + aTail,
        p3 + anna + "0620" "000000000001" "00000000" + aTail,
        p3 + anna + "0630" "000000000002" "00000000" + aTail,
        p3 + anna + "0700" "000000000001" "00000000" + aTail,
        p3 + anna + "0800" "000000000004" "00000000" + aTail};
    // Bo's seven lines come once for each spell, the earlier spell first. He has no 0600, 0610 or
    // 0620 line, although his attributes hold 37.0 hours.
    for (const std::string& tail : {b1Tail, b2Tail})
        for (const char* line : {"0100" "000000000002" "20200301", "0200" "000000000003" "00000000",
                                 "0350" "000000002512" "00000000", "0400" "000000000001" "00000000",
                                 "0630" "000000000003" "00000000", "0700" "000000000004" "00000000",
                                 "0800" "000000000001" "00000000"})
            want.push_back(p3 + bo + line + tail);
    // The value without beloeb comes first and the one with it second. Value records follow after
    // the type 3 records of both employees, not after each employee's own.
    want.push_back(p4 + anna + "0027" "0000250038-" "0000250037+" "20240101" "20241231" "00"
                   "1234500000");
    // Bo has no value with beloeb set, so the second number is zero with a plus. His first spell
    // has no values and gets no record here.
    want.push_back(p4 + bo + "0036" "0000001000+" "0000000000+" "20240701" "20241231" "00"
                   "0000000000");
    // Counts the records from the company's own up to and including this one: 28 of the 30. The
    // last record counts the whole file, itself and the first record included.
    want.push_back(se + "00" "00000" "00123" "7" "000000028" + std::string(60, ' ') + "0000000000");
    want.push_back("99999999" "000000000000" "9" "000000030" "00000000" "0001" "20221201"
                   "Mirvandtal                              " "0000000000");

    const auto file = m_folder.File("stat.esi");
    // The four-digit code is reported, but the file is still made.
    m_messages.Expect("mangler 6-cifret DISCO-kode");
    ASSERT_TRUE(CStatistikFil(&m_db).Write(m_run, file));
    const std::string bytes = platform::file::ReadAll(file).value_or("");
    std::vector<std::string> records;
    for (std::size_t at = 0; at < bytes.size(); at += 102)
    {
        ASSERT_EQ(bytes.substr(at + 100, 2), "\r\n") << "record " << records.size();
        // The bytes are cut before they are converted. In code page 1252 a letter such as Æ is one
        // byte, but in UTF-8 it is two, which would shift the positions after it.
        records.push_back(platform::text::FromCp1252(bytes.substr(at, 100)));
    }
    ASSERT_EQ(bytes.size() % 102, 0u);
    // Must hold before the loop below, which uses the indexes of want on records.
    ASSERT_EQ(records.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(records[i], want[i]) << "record " << i;
    // Bo's code of four digits is listed once per spell.
    const auto& shown = m_messages.Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("02 02 80-2222\r\n02 02 80-2222"), std::string::npos);
}

TEST_F(StatistikFilTest, AMissingAttributeRowOrDisco08RefusesAndLeavesNoFile)
{
    const auto file = m_folder.File("stat.esi");
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // First the row exists but has no code, then the row itself is deleted. The two cases have
        // separate messages, and the second one names the employee.
        m_db.GetDatabase().Execute("update Statistik set disco08 = '' where cpr_nr = ?", {kCprB});
    }
    m_messages.Expect("mangler angivelse af arbejdsfunktion (DISCO)");
    EXPECT_FALSE(CStatistikFil(&m_db).Write(m_run, file));
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from Statistik where cpr_nr = ?", {kCprB});
    }
    m_messages.Expect("Bo mangler statistikoplysninger");
    EXPECT_FALSE(CStatistikFil(&m_db).Write(m_run, file));
    // Both attempts used this path, so one check covers them.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StatistikFilTest, AReadErrorMidwayRefusesAndLeavesNoFile)
{
    const auto file = m_folder.File("stat.esi");
    // Seen() is 2 afterwards, so matching SQL had been met twice when Write gave up. It is read
    // before the second Write below, because fejl lives to the end of the test.
    testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "navn, medarbnr from", 2);
    m_messages.Expect("Statistikken kunne ikke dannes! Lønrækkerne kunne ikke læses.");
    EXPECT_FALSE(CStatistikFil(&m_db).Write(m_run, file));
    EXPECT_EQ(fejl.Seen(), 2);
    EXPECT_FALSE(std::filesystem::exists(file));

    // A payslip of the field sums cannot be read.
    testsupport::CLaesefejlFor loensedler(kCprB);
    m_messages.Expect("Statistikken kunne ikke dannes! Lønrækkerne kunne ikke læses.");
    EXPECT_FALSE(CStatistikFil(&m_db).Write(m_run, file));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StatistikFilTest, AnEmployeeWhoseRowsCannotBeReadIsNamedWithTheCauseAndNoFileIsMade)
{
    // Attributes from before 2024 make the file read Bo's own Great Prayer Day choice.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("update Statistik set dato = ? where cpr_nr = ?",
                                   {CDateTime(2023, 6, 1), kCprB});
    }
    const auto file = m_folder.File("stat.esi");
    // The failing read is moved from table to table, but the message must name Bo and the cause in
    // each case.
    for (const char* table : {"Statistik", "MedarbejdereExtra", "Medarbejdere"})
    {
        SCOPED_TRACE(table);
        m_messages.Expect("Statistikken kunne ikke dannes! Lønrækkerne kunne ikke læses.\n\n"
                          "Medarbejderen, der ikke kunne læses:\n02 02 80-2222");
        {
            // The failure lasts as long as this object, so the block keeps it from reaching the
            // next table or the build after the loop.
            platform::db::CPlannedStepFailure fejl({table, kCprB, SQLITE_IOERR});
            EXPECT_FALSE(CStatistikFil(&m_db).Write(m_run, file));
            // Proves that the planned failure was actually met; otherwise Write could have refused
            // for another reason.
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        // The next round expects the same text again, so this round's message must have been shown
        // first.
        ASSERT_TRUE(m_messages.AllShown());
        EXPECT_NE(m_messages.Shown().back().find("Årsag:\nDisken med databasen meldte en fejl."),
                  std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Read whole, the same run gives its file.
    const CStatistikFil::Resultat r = CStatistikFil(&m_db).Byg(m_run);
    // Bo's code still has four digits, so the check rules out a refusal and does not demand
    // Dannet.
    EXPECT_NE(r.udfald, CStatistikFil::Udfald::Afvist) << r.besked;
}

TEST_F(StatistikFilTest, AValueItsFieldCannotHoldRefusesTheFileNamingTheField)
{
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // 1e12 hours are 100000000000000 hundredths, 15 digits for a field of 12. The file must be
        // refused and not hold a shortened number.
        m_db.GetDatabase().Execute("update Statistik set normaluge = 1e12 where cpr_nr = ?",
                                   {kCpr});
    }
    CStatistikFil::Resultat r = CStatistikFil(&m_db).Byg(m_run);
    EXPECT_EQ(r.udfald, CStatistikFil::Udfald::Afvist);
    // rfind with position 0 matches only at the start, so more text may follow the sentence.
    EXPECT_EQ(r.besked.rfind("Antallet 1.000.000.000.000,00 i feltet \"Antal normaltimer pr. uge "
                             "(kun hvis medarbejderen er fastlønnet)\" for Anna kan ikke stå i "
                             "filen: feltet har plads til 12 tegn.",
                             0),
              0u)
        << r.besked;
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The hours are put back first, or this value would still be there to cause the refusal.
        m_db.GetDatabase().Execute("update Statistik set normaluge = 37.5 where cpr_nr = ?",
                                   {kCpr});
        // Hits one row, Anna's value for field 27 with beloeb set. Its 15 digits meet the ten
        // digits that an amount has in the file.
        m_db.GetDatabase().Execute("update Statrec set korr = 1e12 where felt = 27 and beloeb "
                                   "<> 0");
    }
    r = CStatistikFil(&m_db).Byg(m_run);
    EXPECT_EQ(r.udfald, CStatistikFil::Udfald::Afvist);
    EXPECT_EQ(r.besked.rfind("Beløbet 1.000.000.000.000,00 i feltet \"0027 ", 0), 0u) << r.besked;
    EXPECT_NE(r.besked.find("\" for 01 01 80-1235  Anna kan ikke stå i filen"), std::string::npos)
        << r.besked;
}

TEST_F(StatistikFilTest, ControlCharactersInANameKeepEveryRecordWhole)
{
    {
        // An employee's name is not part of the records expected above, while the company's name
        // stands in the first two. Both are spoiled here, so neither can break a record.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("update Medarbejdere set navn = ? where cpr_nr = ?",
                                   {std::string("Anna\r\nB\x01"), kCpr});
    }
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("update Virksomhedsdata set navn = ? where se_nr = ?",
                                   {std::string("Bager\r\nÆrø"), kSeA});
    }
    const CStatistikFil::Resultat r = CStatistikFil(&m_db).Byg(m_run);
    const std::string& bytes = r.indhold;
    ASSERT_EQ(bytes.size() % 102, 0u);
    for (std::size_t at = 0; at < bytes.size(); at += 102)
    {
        EXPECT_EQ(bytes.substr(at + 100, 2), "\r\n");
        // A line break inside the 100 bytes would split the record for a reader that goes by
        // lines, even if the total length were still right.
        EXPECT_EQ(bytes.substr(at, 100).find_first_of("\r\n\x01"), std::string::npos);
    }
}

TEST_F(StatistikFilTest, ARunWithoutSpellsGivesFourRecords)
{
    CStatinfoData run;
    run.se_nr = kSeA;
    run.aar = 2007;
    // The new run has no spells, and those of m_run must not be picked up for it although the
    // company is the same.
    const int id = m_statinfo.Save(run, true);
    const CStatistikFil::Resultat r = CStatistikFil(&m_db).Byg(id);
    EXPECT_EQ(r.udfald, CStatistikFil::Udfald::Dannet);
    const std::string& bytes = r.indhold;
    ASSERT_EQ(bytes.size(), 4 * 102u);
    // The count starts after the 21 characters of the prefix. The last record says 4, and the one
    // before it says 2: the company's record and itself.
    EXPECT_EQ(bytes.substr(3 * 102 + 21, 9), "000000004");
    EXPECT_EQ(bytes.substr(2 * 102 + 21, 9), "000000002");
}

} // namespace
