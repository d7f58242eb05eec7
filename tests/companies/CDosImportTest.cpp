/*
 * Builds small Kestrup folders byte by byte, runs CDosImport on them and compares the database,
 * the settings and the closing text with what the folder held. A test writes the folder through
 * the fixture's helpers, lets a fill function overwrite single offsets, and then calls Run, after
 * which the import object is asked for its lists and its Afslutning. Run returns false when the
 * shared files cannot be used and true once companies are handled, even if some are refused, so
 * tests must read Afslutning::fejl as well. Other tests plan a database failure or hold a real
 * lock, and check that a company goes in whole or not at all.
 */
#include "companies/CDosImport.h"

#include "payments/CSatserTabel.h"
#include "taxreport/CLetloenTabeller.h"
#include "pay/CLoenBeregner.h"
#include "employees/CTillaegFradragTabel.h"
#include "taxreport/CIndberetningFil.h"

#include "CompanyDbTest.h"
#include "KestrupMappe.h"
#include "data/CMedarbejderData.h"
#include "data/CBeloebFormat.h"
#include "data/SatsTilfoejelse.h"
#include "data/CMedarbejdereTabel.h"
#include "data/FeltArt.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "platform/FileIo.h"
#include "platform/Text.h"
#include "common/FolderFaults.h"
#include "data/CSettingsStore.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

using kestruptest::CBytes;

// The Write helpers put the temporary folder in front of the shared functions in kestruptest, and
// m_settings is the object the import changes in memory. The tests share no state: each works on
// its own fixture object.
class CDosImportTest : public CompanyDbTest
{
protected:
    /// The tables the import writes besides the company's own and the journal of settings
    /// changes (CompanyDbTest): the rate sets, with the sets the program ships.
    void SetUp() override
    {
        // The base class must have opened m_db before the rate sets can be brought up in it, and
        // the scope object covers that writing until SetUp ends.
        CompanyDbTest::SetUp();
        const platform::db::CAendring opsaetning("CDosImportTest::SetUp", platform::db::kUdenSkaerm);
        CSatserTabel(&m_db).BringUp(m_settings);
    }

    fs::path Kestrup() const { return m_folder.File("KESTRUP"); }

    // Called again, this puts the shared files back in order, which the loops use to undo the
    // damage of the case before. amPct is the labour market contribution the folder states.
    void WriteFolder(std::size_t firmaerSize, const std::vector<std::string>& keys,
                     float amPct = 8.0f)
    {
        kestruptest::WriteFolder(Kestrup(), firmaerSize, keys, amPct);
    }
    void WriteCompany(const std::string& key, const std::string& navn,
                      const std::vector<std::string>& cprs)
    {
        kestruptest::WriteCompany(Kestrup(), key, navn, cprs);
    }
    // size is the length of the employee's file, so a shorter one leaves out the fields at its
    // end. fill runs on the bytes and can overwrite the values the helper has set.
    void WriteEmployee(const std::string& key, const std::string& cpr, std::size_t size,
                       const std::function<void(CBytes&)>& fill = {})
    {
        kestruptest::WriteEmployee(Kestrup(), key, cpr, size, fill);
    }

    // For a query that yields one number in one row. Being a member with this name, it hides the
    // three-argument Count used in CArkivTest.cpp for unqualified calls in this fixture.
    long Count(const char* sql)
    {
        platform::db::CDaoRecordset rs(&m_db.GetDatabase());
        rs.OpenSql(sql);
        return rs.GetFieldValue(0).AsLong();
    }

    // Makes the table of pay lines by hand, with the ten flags added in a loop since they share
    // type and size. Tests that count or read lines after a run call it first.
    void CreateLineTable()
    {
        using namespace platform::db;
        std::vector<CTestTabel::Felt> felter = {
            {"kode", dbInteger, 2}, {"cpr_nr", dbText, 10}, {"se_nr", dbText, 8},
            {"startdato", dbDate, 8}, {"slutdato", dbDate, 8}, {"text", dbText, 255},
            {"antal", dbDouble, 8}, {"sats", dbDouble, 8}, {"total", dbDouble, 8}};
        for (const char* flag : {"bKunTotal", "bFerie", "bSH", "bPens", "bAmbi", "bFast",
                                 "bSygedagp", "bATP", "bFritvalg", "bFerieberettiget"})
            felter.push_back({flag, dbBoolean, 1});
        MakeTable("Tillaeg_fradrag", felter);
    }

    CSettings m_settings;
};

// The number of slots is read off the file size: 8000 bytes still mean 50, one byte more means
// 100. The slot count matters because the positions of the keys depend on it.
TEST_F(CDosImportTest, SlotCountFollowsTheFileSizeAndOnlyTheNamedCompaniesAreKept)
{
    // 8001 bytes have 100 slots, whose keys lie past the end of such a short file.
    for (const auto& [size, slots] : {std::pair{8000u, 50}, std::pair{8001u, 100}})
    {
        SCOPED_TRACE(size);
        WriteFolder(size, {});
        CDosImport import(&m_db, &m_settings);
        ASSERT_TRUE(import.ReadFirmaer(Kestrup()));
        EXPECT_EQ(import.GetPladser(), slots);
    }
    // The sizes differ in slots but name the same three companies, so the unused slots must not
    // turn up among the keys.
    for (const auto& [size, slots] : {std::pair{8000u, 50}, std::pair{11000u, 100}})
    {
        SCOPED_TRACE(size);
        WriteFolder(size, {"11111111", "22222222", "33333333"});
        CDosImport import(&m_db, &m_settings);
        ASSERT_TRUE(import.ReadFirmaer(Kestrup()));
        EXPECT_EQ(import.GetPladser(), slots);
        EXPECT_EQ(import.GetFirmaNoegler(),
                  (std::vector<std::string>{"11111111", "22222222", "33333333"}));
        // ReadFirmaer alone makes the rates available here; no company has been imported at this
        // point.
        EXPECT_DOUBLE_EQ(import.GetSatser().amb_pct, 8.0);
        EXPECT_DOUBLE_EQ(import.GetSatser().feriepenge_pct, 12.5);
    }
}

TEST_F(CDosImportTest, RatesReachTheSettingsOnlyWhenTheImportSucceeds)
{
    // Gives the settings known values, so that a rate left behind by a refused run can be told
    // from the program's own.
    m_settings.SetDefaults();
    // FIRMAER.DAT reads, ATP_AUD.DAT is too short: nothing of the first file stays.
    WriteFolder(8000, {});
    // 99 and 50 lie within the 0 to 100 a percentage may have, so FIRMAER.DAT gives no ground for
    // refusal. What stops the run is the second file, with 12 amounts of 4 bytes where 13 are
    // needed.
    CBytes(8000).Float(21, 99.0f).Float(33, 50.0f).Write(Kestrup() / "FIRMAER.DAT");
    CBytes(12 * 4).Write(Kestrup() / "ATP_AUD.DAT");
    EXPECT_FALSE(CDosImport(&m_db, &m_settings).Run(Kestrup()));
    EXPECT_DOUBLE_EQ(m_settings.amb_pct, 8.0);
    EXPECT_DOUBLE_EQ(m_settings.feriepenge_pct, 12.5);

    // A rate that is no number refuses the import.
    WriteFolder(8000, {});
    // The folder was written anew just before, so ATP_AUD.DAT has its full length again and the
    // rate is the one thing wrong.
    CBytes(8000).Float(21, std::numeric_limits<float>::quiet_NaN()).Write(
        Kestrup() / "FIRMAER.DAT");
    EXPECT_FALSE(CDosImport(&m_db, &m_settings).Run(Kestrup()));
    EXPECT_DOUBLE_EQ(m_settings.amb_pct, 8.0);
    // Still the program's amount: the ATP amounts were readable, but they may not come in when the
    // other file is refused.
    EXPECT_DOUBLE_EQ(m_settings.atp_satser[kAtpA][0], 99.0);
}

TEST_F(CDosImportTest, ARateItsFieldDoesNotTakeRefusesTheRunNamedByFileAndField)
{
    m_settings.SetDefaults();
    {
        const platform::db::CAendring opsaetning("CDosImportTest::SetUp", platform::db::kUdenSkaerm);
        // Made beforehand so that the count after a refused run has a table to query.
        ASSERT_EQ(CVirksomhedsdataTabel(&m_db).CreateTable(), 1);
    }
    // A percentage is one of 0 to 100, a mileage rate one the rates dialog takes (0 to
    // 999.999.999,99), an ATP amount one the ATP dialog takes (±999.999.999,99).
    struct Tilfaelde
    {
        const char* fil;
        // Offset in the file where vaerdi is written over the four bytes of a float; the message
        // is expected to name the same offset.
        std::size_t byte;
        float vaerdi;
        // The part of the message that follows the file's path. Some texts break off before the
        // allowed range.
        const char* tekst;
    };
    const Tilfaelde tilfaelde[] = {
        {"FIRMAER.DAT", 37, std::numeric_limits<float>::infinity(),
         "har i feltet Søgnehelligdags procent (byte 37) en værdi, der ikke er et tal."},
        {"FIRMAER.DAT", 21, -2.0f,
         "har værdien -2 i feltet Arbejdsmarkedsbidrags procent (byte 21)"},
        {"FIRMAER.DAT", 33, 500.0f,
         "har værdien 500 i feltet Feriepenge procent (byte 33), men feltet tager kun tal "
         "mellem 0 og 100."},
        {"FIRMAER.DAT", 21, 900.0f,
         "har værdien 900 i feltet Arbejdsmarkedsbidrags procent (byte 21), men feltet tager "
         "kun tal mellem 0 og 100."},
        {"FIRMAER.DAT", 25, -1.0f,
         "har værdien -1 i feltet Gamle satser, sats før 20.000 km (byte 25), men feltet "
         "tager kun tal mellem 0 og 999.999.999,99."},
        // A float's noise is no decimal of the folder's: 100,01 is shown as typed.
        {"FIRMAER.DAT", 33, 100.01f,
         "har værdien 100,01 i feltet Feriepenge procent (byte 33), men feltet tager kun tal "
         "mellem 0 og 100."},
        {"ATP_AUD.DAT", 48, 1e30f,
         "har værdien 1e+30 i feltet ATP-beløb 13 (byte 48), men feltet tager kun tal mellem "
         "-999.999.999,99 og 999.999.999,99."},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.tekst);
        // Each case starts from an undamaged folder with one importable company, so that an empty
        // company table afterwards is due to the one number.
        WriteFolder(8000, {"11111111"});
        WriteCompany("11111111", "Bager", {});
        const fs::path fil = Kestrup() / t.fil;
        std::string bytes = *platform::file::ReadAll(fil);
        // Copies the float as it lies in memory and touches no other byte. For the ATP case byte
        // 48 is 48 / 4 = 12 amounts in, which the message counts as number 13.
        std::memcpy(&bytes[t.byte], &t.vaerdi, 4);
        ASSERT_TRUE(platform::file::WriteAllReplacing(fil, bytes));

        CDosImport import(&m_db, &m_settings);
        // A bad number in a shared file stops the whole run, unlike one in an employee's file,
        // which keeps out just that company.
        EXPECT_FALSE(import.Run(Kestrup()));
        EXPECT_EQ(Count("select count(*) from Virksomhedsdata"), 0);
        EXPECT_TRUE(m_settings.firmaer.empty());
        // Both rates are still the program's, although all but one of the folder's numbers could
        // have been taken.
        EXPECT_DOUBLE_EQ(m_settings.amb_pct, 8.0);
        EXPECT_DOUBLE_EQ(m_settings.sh_pct, 3.5);
        const CDosImport::Afslutning afslutning = import.GetAfslutning();
        EXPECT_TRUE(afslutning.fejl);
        EXPECT_NE(afslutning.tekst.find("Importen af Kestrup til DOS mislykkedes!\n\nIntet er "
                                        "importeret, da filen " + fil.string() + " " + t.tekst),
                  std::string::npos)
            << afslutning.tekst;
    }
}

TEST_F(CDosImportTest, AStoredNumberItsFieldDoesNotTakeKeepsTheCompanyOutNamedByFileAndField)
{
    CreateLineTable();
    {
        const platform::db::CAendring opsaetning("CDosImportTest::SetUp", platform::db::kUdenSkaerm);
        // The tables are made here because the loop empties them before its first import.
        ASSERT_EQ(CVirksomhedsdataTabel(&m_db).CreateTable(), 1);
        CMedarbejdereTabel medarbejdere(&m_db);
        ASSERT_EQ(medarbejdere.CreateTable(), 1);
    }
    WriteFolder(8000, {"11111111", "22222222"});
    WriteCompany("11111111", "Bager", {"0101011234"});
    WriteCompany("22222222", "Smed", {"0202021234"});
    // Smed's files are written once and never damaged, so this company has to go in on each round,
    // whatever is wrong with Bager.
    WriteEmployee("22222222", "0202021234", 4730);
    // An employee's folder is named by the first eight digits, a dot and the last two: 0101011234
    // becomes 01010112.34.
    const std::string fil =
        (Kestrup() / "11111111.VIR" / "01010112.34" / "LQNOPL.DAT").string();
    // The rest of the message for the case whose text breaks off before the range. It is kept
    // apart because it is long and used once.
    const std::string beloeb = "mellem -999.999.999,99 og 999.999.999,99 (medarbejder "
                               "0101011234). Intet er ændret for virksomheden.";
    // fast_lon is the fifth double of the block at 3741; a_skat the eighteenth of the
    // block at 2197; antal_timer the eighth at 3741. Slot 9 ("Tillæg") has its total at
    // 3517 + 8 * 2; slot 5 has no name and is never stored.
    struct Tilfaelde
    {
        const char* navn;
        std::function<void(CBytes&)> skriv;
        const char* tekst;
    };
    const Tilfaelde tilfaelde[] = {
        {"infinity", [](CBytes& b) { b.Double(3773, std::numeric_limits<double>::infinity()); },
         "i feltet Fast løn (byte 3773) en værdi, der ikke er et tal (medarbejder "
         "0101011234)."},
        {"absurd", [](CBytes& b) { b.Double(2333, 1e300); },
         "værdien 1e+300 i feltet A-skat (byte 2333), men feltet tager kun tal "},
        {"garbage bytes",
         [](CBytes& b) {
             // Eight bytes of 0xff make a double whose exponent bits are all set with a fraction
             // that is not zero, which is a NaN. It must get the same answer as infinity.
             for (std::size_t i = 0; i < 8; ++i)
                 b.Byte(3773 + i, 0xff);
         },
         "i feltet Fast løn (byte 3773) en værdi, der ikke er et tal"},
        {"line", [](CBytes& b) { b.Double(3517 + 16, 1e12); },
         "værdien 1.000.000.000.000 i feltet beløb på linjen \"Tillæg\" (byte 3533)"},
        {"hours", [](CBytes& b) { b.Double(3797, 1e6); },
         "værdien 1.000.000 i feltet Antal timer (byte 3797), men feltet tager kun tal mellem "
         "-999.999,99 og 999.999,99 (medarbejder 0101011234)."},
        {"percentage", [](CBytes& b) { b.Float(4726, 150.0f); },
         "værdien 150 i feltet Egen søgnehelligdagsprocent (SH) (byte 4726), men feltet tager "
         "kun tal mellem 0 og 100 (medarbejder 0101011234)."},
        {"percentage above 100 with decimals", [](CBytes& b) { b.Float(4726, 100.5f); },
         "værdien 100,5 i feltet Egen søgnehelligdagsprocent (SH) (byte 4726), men feltet "
         "tager kun tal mellem 0 og 100 (medarbejder 0101011234)."},
        // The withholding rate is a whole percentage, as the tax-card page takes it: 38,5
        // is neither 38 nor 39. traekprocent is the 25th double of the block at 2197.
        {"half a withholding percent", [](CBytes& b) { b.Double(2389, 38.5); },
         "værdien 38,5 i feltet Trækprocent (byte 2389), men feltet tager kun hele tal "
         "(medarbejder 0101011234)."},
        {"fraction of a withholding percent", [](CBytes& b) { b.Double(2389, 37.4); },
         "værdien 37,4 i feltet Trækprocent (byte 2389), men feltet tager kun hele tal"},
        // Kestrup's doubles went through floats: their noise is no decimal of the file's.
        {"a withholding percent through a float",
         [](CBytes& b) { b.Double(2389, static_cast<double>(37.4f)); },
         "værdien 37,4 i feltet Trækprocent (byte 2389), men feltet tager kun hele tal"},
        {"a percentage of a float above 100", [](CBytes& b) { b.Float(4726, 100.01f); },
         "værdien 100,01 i feltet Egen søgnehelligdagsprocent (SH) (byte 4726), men feltet "
         "tager kun tal mellem 0 og 100 (medarbejder 0101011234)."},
        {"three decimals of a pension percentage", [](CBytes& b) { b.Double(2197 + 8 * 15, 2.125); },
         "værdien 2,125 i feltet Anden pension, egen procent (byte 2317), men feltet tager "
         "højst 2 decimaler"},
        {"kind of period", [](CBytes& b) { b.U16(505, 7); },
         "værdien 7 i feltet Lønperiode (byte 505), men feltet tager kun tal mellem 0 og 3"},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        // Removes what Smed left in these two tables in the round before. The pay lines are not
        // emptied, so a line stored for Bager in any earlier round would still be counted below.
        Exec("delete from Virksomhedsdata");
        Exec("delete from Medarbejdere");
        m_settings.firmaer.clear();
        // Rewrites the whole file before applying the damage, so that no two cases add up.
        WriteEmployee("11111111", "0101011234", 4730, t.skriv);
        CDosImport import(&m_db, &m_settings);
        // True although Bager is refused: the return value tells that the folder could be worked
        // through, not that everything went in.
        ASSERT_TRUE(import.Run(Kestrup()));

        // The other company goes in; nothing of the damaged one is stored.
        EXPECT_EQ(Count("select count(*) from Virksomhedsdata where se_nr = '11111111'"), 0);
        EXPECT_EQ(Count("select count(*) from Medarbejdere where se_nr = '11111111'"), 0);
        EXPECT_EQ(Count("select count(*) from Tillaeg_fradrag where se_nr = '11111111'"), 0);
        // The entry in the settings follows the company: without a row in the database there must
        // be none.
        EXPECT_EQ(m_settings.FindFirma("11111111"), nullptr);
        EXPECT_EQ(Count("select count(*) from Medarbejdere where se_nr = '22222222'"), 1);
        const CDosImport::Afslutning afslutning = import.GetAfslutning();
        EXPECT_TRUE(afslutning.fejl);
        EXPECT_EQ(afslutning.tekst.find("er nu foretaget"), std::string::npos);
        const std::string fejl = "Virksomheden 11 11 11 11 Bager blev ikke importeret, da filen "
                                 + fil + " har " + t.tekst;
        // rfind with position 0 matches only at the start, so the text must open with the partial
        // result and name the refused company directly after it.
        EXPECT_EQ(afslutning.tekst.rfind("Importen af Kestrup til DOS er kun delvist foretaget."
                                         "\n\n" + fejl,
                                         0),
                  0u)
            << afslutning.tekst;
        // Holds for one case, the amount 1e300, whose text ends right before the range.
        if (std::string(t.tekst).ends_with("men feltet tager kun tal "))
        {
            EXPECT_NE(afslutning.tekst.find(fejl + beloeb), std::string::npos);
        }
    }

    // The largest amount a field takes, and any value in a slot without a name, go in.
    WriteEmployee("11111111", "0101011234", 4730, [](CBytes& b) {
        // Slot 5 has its total at 2845 + 24 * 5 + 16 = 2981. The 1e300 there would be refused in a
        // named slot; without a name the slot is not a line, and its numbers are not judged.
        b.Double(3773, kMaxBeloeb).Double(2845 + 24 * 5 + 16, 1e300);
    });
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));
    EXPECT_FALSE(import.GetAfslutning().fejl) << import.GetAfslutning().tekst;
    CMedarbejderData r;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent("11111111", "0101011234", r));
    // The upper limit itself is allowed and comes through the database unchanged.
    EXPECT_DOUBLE_EQ(r.fast_lon, kMaxBeloeb);
}

// Keys become names of folders and files inside the Kestrup folder, so a key such as ../x would
// lead out of it. A company key has eight digits and an employee's ten; 1234567 has one too few
// and 01010112345 one too many.
TEST_F(CDosImportTest, KeysThatAreNoNumbersAreSkippedAndListed)
{
    WriteFolder(8000, {"../x", "11111111", "1234567"});
    WriteCompany("11111111", "Bager", {"0101011234", "../../y", "01010112345"});
    WriteEmployee("11111111", "0101011234", 4730);
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));
    EXPECT_EQ(import.GetFirmaNoegler(), std::vector<std::string>{"11111111"});
    // The order is part of the check. Key 1234567 comes after company 11111111 in the file but is
    // listed before that company's employees, so the company keys are sorted out before employees
    // are looked at.
    EXPECT_EQ(import.GetSprunget(),
              (std::vector<std::string>{"Virksomhed ../x", "Virksomhed 1234567",
                                        "Medarbejder ../../y i virksomhed 11111111",
                                        "Medarbejder 01010112345 i virksomhed 11111111"}));
    EXPECT_EQ(Count("select count(*) from Medarbejdere"), 1);
}

TEST_F(CDosImportTest, MissingOrShortFilesFailTheRun)
{
    // One import object is used for both runs, so a failed run must not keep it from being run
    // again.
    CDosImport import(&m_db, &m_settings);
    EXPECT_FALSE(CDosImport::HasFirmaer(Kestrup()));
    EXPECT_FALSE(import.Run(Kestrup()));
    WriteFolder(8000, {});
    // HasFirmaer answers whether there is something to import. It says yes as soon as the folder
    // is written, while Run can still fail on the other shared file.
    EXPECT_TRUE(CDosImport::HasFirmaer(Kestrup()));
    CBytes(12 * 4).Write(Kestrup() / "ATP_AUD.DAT");
    EXPECT_FALSE(import.Run(Kestrup()));
}

// Covers the way of a whole company from bytes to rows, and that a second run leaves the same
// counts as the first instead of doubling them.
TEST_F(CDosImportTest, ACompanyWithItsEmployeeIsImportedAndASecondRunReplacesIt)
{
    CreateLineTable();
    WriteFolder(8000, {"11111111"});
    WriteCompany("11111111", "Bager Ærø", {"0101011234", "0202021234"});
    WriteEmployee("11111111", "0101011234", 4730, [](CBytes& b) {
        // Sets single fields past the pay lines: 4594 + 24 holds the 77 read back as glFeriepes,
        // and the number at 4724 is the department.
        b.Byte(4170, 1).Byte(4173, 1).Double(4594 + 24, 77.0).U16(4724, 2);
        // A line in each later group of 14. The full slots' amounts lie in the order 0-6,
        // 28-34, 14-20, 42-48, 24 bytes each from 2845: slot 16 at 2845 + 24 * (14 + 2),
        // slot 30 at 2845 + 24 * (7 + 2), slot 44 at 2845 + 24 * (21 + 2). The totals of
        // 7-13, 35-41, 21-27, 49-55 follow from 3517: slot 25 at 3517 + 8 * (14 + 4).
        b.Text(573 + 29 * 16, "Efter skat").Double(3229, 1).Double(3237, 250).Double(3245, 250);
        b.Text(573 + 29 * 30, "Kantine").Double(3061, 4).Double(3069, 25).Double(3077, 100);
        b.Text(573 + 29 * 44, "Lån").Double(3397, 1).Double(3405, 75).Double(3413, 75);
        b.Text(573 + 29 * 25, "Gave").Double(3661, 40);
        // Holiday pay (4109 + n) for slot 0, S&H (4123 + n) for slot 9.
        b.Byte(4109, 1).Byte(4123 + 9, 1);
    });
    // Ends right after block 6: the tail keeps its defaults.
    WriteEmployee("11111111", "0202021234", 4714);

    // The folder is the same both times, so the checks inside the loop must hold without regard to
    // which run wrote the rows.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        ASSERT_TRUE(CDosImport(&m_db, &m_settings).Run(Kestrup()));
        EXPECT_DOUBLE_EQ(m_settings.atp_satser[kAtpA][12], 112.0);
        ASSERT_EQ(m_settings.firmaer.size(), 1u);
        // The reference points into the settings, so it is taken anew after each run, which
        // replaces the company's entry.
        const CFirmaSettings& firma = *m_settings.firmaer[0];
        ASSERT_EQ(firma.afdelinger.size(), 3u);
        // Departments are numbered from 1 in the order of the file, so the second has id 2. The
        // employee's department 2 refers to this number.
        EXPECT_EQ(firma.afdelinger[1]->id, 2);
        EXPECT_EQ(firma.afdelinger[1]->navn, "Værksted");
        // 31 account positions, then the one further mapping.
        ASSERT_EQ(firma.bogfkntnumre.size(), 32u);
        EXPECT_EQ(firma.bogfkntnumre[3]->sFeltNavn, "a_skat");
        EXPECT_EQ(firma.bogfkntnumre[3]->sKnt, "2000");
        EXPECT_EQ(firma.bogfkntnumre[31]->iType, 3);
        EXPECT_EQ(firma.bogfkntnumre[31]->sNavn, "Bøder");
        EXPECT_EQ(firma.bogfkntnumre[31]->sKnt, "4711");

        CFirmaData data;
        ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr("11111111", &data));
        EXPECT_EQ(data.navn, "Bager Ærø");
        EXPECT_EQ(Count("select count(*) from Virksomhedsdata"), 1);
        EXPECT_EQ(Count("select count(*) from Medarbejdere"), 2);
        // Seven lines for the first employee, three from the helper and four added above, and the
        // helper's three for the second make 10.
        EXPECT_EQ(Count("select count(*) from Tillaeg_fradrag"), 10);
    }

    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData r;
    ASSERT_TRUE(tabel.ReadCurrent("11111111", "0101011234", r));
    EXPECT_EQ(r.navn, "Søren Ø");
    // Kept as text with its leading zero; as a number it would come back as 123.
    EXPECT_EQ(r.reg_nr, "0123");
    EXPECT_EQ(r.afdeling, 2);
    EXPECT_DOUBLE_EQ(r.glAtp, -1);
    EXPECT_DOUBLE_EQ(r.glFeriepes, 77.0);
    ASSERT_TRUE(tabel.ReadCurrent("11111111", "0202021234", r));
    EXPECT_EQ(r.afdeling, -1);
    EXPECT_EQ(r.mp_beret, 1);
    EXPECT_DOUBLE_EQ(r.egen_sh_pct, 0);

    // Slot 9: kode 1, total only with the period's dates; slot 1 with total 0 gets no dates;
    // slot 0's code 17 gives bAmbi and no pension, slot 1's code 16 neither. Slot 0 has
    // holiday pay and no S&H, slot 9 S&H and no holiday pay. Slots 14-27 are additions after
    // tax (kode 3), 28-41 deductions before tax (2), 42-55 deductions after tax (4), with
    // no flags; slot 25 is the twelfth of its group, a total only.
    struct Want
    {
        // Also the search key: within this employee's lines each text occurs once.
        const char* text;
        int kode;
        double antal, total;
        // dateret tells whether the line has the dates of the period. The others are compared with
        // the flag columns of the row.
        bool kunTotal, dateret, ambi, pens, ferie, sh;
    };
    const Want want[] = {{"Timer", 1, 2, 300, false, true, true, false, true, false},
                         {"Nul", 1, 0, 0, false, false, false, false, false, false},
                         {"Tillæg", 1, 0, 500, true, true, false, true, false, true},
                         {"Efter skat", 3, 1, 250, false, true, false, false, false, false},
                         {"Gave", 3, 0, 40, true, true, false, false, false, false},
                         {"Kantine", 2, 4, 100, false, true, false, false, false, false},
                         {"Lån", 4, 1, 75, false, true, false, false, false, false}};
    for (const Want& w : want)
    {
        SCOPED_TRACE(w.text);
        platform::db::CDaoRecordset rs(&m_db.GetDatabase());
        rs.OpenSql("select * from Tillaeg_fradrag where cpr_nr = ? and text = ?",
                   {"0101011234", w.text});
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.GetFieldValue("text").AsText(), w.text);
        EXPECT_EQ(rs.GetFieldValue("kode").AsLong(), w.kode);
        EXPECT_DOUBLE_EQ(rs.GetFieldValue("antal").AsDouble(), w.antal);
        EXPECT_DOUBLE_EQ(rs.GetFieldValue("total").AsDouble(), w.total);
        EXPECT_EQ(rs.GetFieldValue("bKunTotal").AsBool(), w.kunTotal);
        // A line without dates has an end date in 1950, so the year is enough to tell the two
        // kinds apart.
        EXPECT_EQ(rs.GetFieldValue("slutdato").AsDate().GetYear(), w.dateret ? 2026 : 1950);
        EXPECT_EQ(rs.GetFieldValue("bAmbi").AsBool(), w.ambi);
        EXPECT_EQ(rs.GetFieldValue("bPens").AsBool(), w.pens);
        EXPECT_EQ(rs.GetFieldValue("bFerie").AsBool(), w.ferie);
        EXPECT_EQ(rs.GetFieldValue("bSH").AsBool(), w.sh);
    }
}

// A number with a digit cut off could be another valid account, so one that does not fit is
// replaced by zeros and reported. Zeros in front and blanks around do not count towards the width.
TEST_F(CDosImportTest, BankNumbersThatDoNotFitTheirColumnAreLeftOutAndNamedNeverCut)
{
    WriteFolder(8000, {"11111111"});
    WriteCompany("11111111", "Bager", {"0101011234"});
    // Each bank field of the file is one character wider than its column.
    WriteEmployee("11111111", "0101011234", 4730, [](CBytes& b) {
        // Each pair has the registration number first and the account number five bytes on; the
        // next pair starts 47 bytes later. 01234 is stored as 1234, and 00123456789 loses one of
        // its two zeros to fill ten digits.
        b.Text(348, "01234").Text(353, "00123456789");   // leading zeros: they fit
        b.Text(395, "12345").Text(400, "12345678901");   // a digit too many
        b.Text(442, " 987 ").Text(447, "1234567890");    // blanks around, exactly full
        b.Text(489, "12a4").Text(494, "");               // not a number; empty
    });
    CDosImport import(&m_db, &m_settings);
    // A rejected bank number does not refuse the company or the employee, unlike an amount its
    // field does not take.
    ASSERT_TRUE(import.Run(Kestrup()));

    CMedarbejderData r;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent("11111111", "0101011234", r));
    EXPECT_EQ(r.reg_nr, "1234");
    EXPECT_EQ(r.bankkonti, "0123456789");
    // The registration number and the account number are judged one by one, and both were too long
    // here.
    EXPECT_EQ(r.pens_reg_nr, "0000");
    EXPECT_EQ(r.pens_bankkonti, "0000000000");
    // The blanks are dropped and the three digits left are filled up to four with a zero in front.
    EXPECT_EQ(r.kapital_reg_nr, "0987");
    EXPECT_EQ(r.kapital_bankkonti, "1234567890");
    EXPECT_EQ(r.amp_reg_nr, "0000");
    EXPECT_EQ(r.amp_bankkonti, "0000000000");
    // The quoted numbers are shown as the file has them, so the user can look them up in Kestrup
    // and enter the right ones by hand.
    EXPECT_EQ(import.GetAfvist(),
              (std::vector<std::string>{
                  "Medarbejder 0101011234 i virksomhed 11111111: Pension reg.nr. \"12345\" er "
                  "ikke et tal med højst 4 cifre",
                  "Medarbejder 0101011234 i virksomhed 11111111: Pension kontonr. "
                  "\"12345678901\" er ikke et tal med højst 10 cifre",
                  "Medarbejder 0101011234 i virksomhed 11111111: AMP reg.nr. \"12a4\" er ikke "
                  "et tal med højst 4 cifre"}));
}

// The company lists the same number twice, and there is one file behind both entries. The second
// entry must not fail the company or add a second current row.
TEST_F(CDosImportTest, AnEmployeeTheCompanyListsTwiceIsStoredOnceAndTheSecondIsNamed)
{
    CreateLineTable();
    WriteFolder(8000, {"11111111"});
    WriteCompany("11111111", "Bager", {"0101011234", "0101011234"});
    WriteEmployee("11111111", "0101011234", 4730);
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));

    // nyeste = -1 marks the row in force. Two such rows for one employee would make it unclear
    // which one ReadCurrent should find.
    EXPECT_EQ(Count("select count(*) from Medarbejdere where cpr_nr = '0101011234' and "
                    "nyeste = -1"),
              1);
    // The duplicate has a list of its own, apart from keys that are no numbers and from failed
    // companies.
    EXPECT_EQ(import.GetIkkeGemt(),
              (std::vector<std::string>{"Medarbejder 0101011234 i virksomhed 11111111: "
                                        "Cpr-nummeret er allerede brugt!"}));
}

using kestruptest::Afdelinger;

// Replacing a company means removing the old rows and writing new ones. A failure at any of four
// steps must bring back rows, lines and departments as they were, so the test starts from a
// company that is already there.
TEST_F(CDosImportTest, AFailedWriteLeavesTheOldCompanyWholeAndIsToldWithItsCause)
{
    // The company as a first import left it: two employees with their lines, and its
    // departments in the settings.
    CreateLineTable();
    WriteFolder(8000, {"11111111"});
    WriteCompany("11111111", "Bager", {"0101011234", "0202021234"});
    WriteEmployee("11111111", "0101011234", 4730);
    WriteEmployee("11111111", "0202021234", 4730);
    ASSERT_TRUE(CDosImport(&m_db, &m_settings).Run(Kestrup()));
    // Taken after the first import: this is the state each failed run has to come back to.
    const auto foer = Indhold();
    const auto afdelinger = Afdelinger(m_settings, "11111111");
    ASSERT_EQ(afdelinger, (std::vector<std::string>{"Kontor", "Værksted", "Lager"}));

    // Kestrup now holds the company under a new name, with one department and new pay.
    WriteCompany("11111111", "Bager Ny", {"0101011234", "0202021234"});
    // One department in a file of 51 bytes, against three before, so that departments taken over
    // too early would show.
    CBytes(51).Text(0, "Butik").Write(Kestrup() / "11111111.VIR" / "afdeling.dat");
    // Name and amount change for both employees, so that a row left over from a failed run would
    // differ from the old one.
    for (const char* cpr : {"0101011234", "0202021234"})
        WriteEmployee("11111111", cpr, 4730,
                      [](CBytes& b) { b.Text(100, "Ny Navn").Double(3517 + 16, 900.0); });

    struct Trin
    {
        // Names the step in the trace when a check fails.
        const char* navn;
        platform::db::StepFailure fejl;
        // How the message should describe the step to the user. The cause follows as a paragraph
        // of its own and is checked apart.
        const char* tekst;
    };
    // The second employee's writes, so that the first is written and must go back too.
    const Trin trin[] = {
        {"company row", {"INSERT INTO \"Virksomhedsdata\"", "", 0, 1, 1},
         "da virksomhedens oplysninger ikke kunne gemmes"},
        {"employee row", {"INSERT INTO \"Medarbejdere\"", "0202021234", 0, 1, 1},
         "da medarbejderen Ny Navn (CPR-nr 02 02 02-1234) ikke kunne gemmes"},
        {"pay line", {"Tillaeg_fradrag", "0202021234", 0, 1, 1},
         "da et tillæg/fradrag til medarbejderen Ny Navn (CPR-nr 02 02 02-1234) ikke kunne "
         "gemmes"},
        {"commit", {"COMMIT", "", 0, 1, 1}, "da importen ikke kunne gemmes i databasen"},
    };
    // Four steps with four causes make 16 runs, all against the same stored company.
    const std::pair<int, const char*> aarsager[] = {
        {SQLITE_IOERR, "Disken med databasen meldte en fejl"},
        {SQLITE_FULL, "Disken med databasen er fuld"},
        {SQLITE_BUSY, "arbejdsstation"},
        {SQLITE_CORRUPT, "Databasefilen er beskadiget"},
    };
    for (const Trin& t : trin)
        for (const auto& [kode, aarsag] : aarsager)
        {
            SCOPED_TRACE(std::string(t.navn) + " " + aarsag);
            CDosImport import(&m_db, &m_settings);
            // A copy, since the code is filled in for each cause while the step, the employee it
            // concerns and the count stay as listed.
            platform::db::StepFailure fejl = t.fejl;
            fejl.sqliteCode = kode;
            {
                // In a block of its own, so that the plan is gone before the contents are read for
                // comparison.
                platform::db::CPlannedStepFailure plan(fejl);
                ASSERT_TRUE(import.Run(Kestrup()));
                // One failure and no more: the import does not try the failed step again, and the
                // plan did hit a statement.
                EXPECT_EQ(platform::db::FailedSteps(), 1);
            }
            EXPECT_EQ(Indhold(), foer);
            // The departments live in the settings and not in the database, so the rollback does
            // not cover them; they must be left alone until the commit has succeeded.
            EXPECT_EQ(Afdelinger(m_settings, "11111111"), afdelinger);
            EXPECT_EQ(m_settings.firmaer.size(), 1u);

            // Told once, in the closing text: the company, the step and the cause.
            EXPECT_TRUE(m_messages.Shown().empty());
            const CDosImport::Afslutning afslutning = import.GetAfslutning();
            EXPECT_TRUE(afslutning.fejl);
            // Stops the test if the list is empty, since its first element is read next.
            ASSERT_EQ(import.GetFejl().size(), 1u);
            const std::string& tekst = import.GetFejl()[0];
            EXPECT_NE(tekst.find("Virksomheden 11 11 11 11 Bager Ny blev ikke importeret, "
                                 + std::string(t.tekst)
                                 + ". Intet er ændret for virksomheden.\n\n"),
                      std::string::npos)
                << tekst;
            EXPECT_NE(tekst.find(aarsag), std::string::npos) << tekst;
            // With one company in the folder and that one failed, nothing went in, so the text
            // says failed and not partly done.
            EXPECT_EQ(afslutning.tekst.rfind("Importen af Kestrup til DOS mislykkedes!\n\n"
                                             + tekst,
                                             0),
                      0u)
                << afslutning.tekst;
            EXPECT_EQ(afslutning.tekst.find("er nu foretaget"), std::string::npos);
        }

    // Without a failure the new company replaces the old, settings entry and all.
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));
    EXPECT_FALSE(import.GetAfslutning().fejl);
    // The full text is compared, including the date the ATP amounts hold from, which is the first
    // day of the year of the employees' period.
    EXPECT_EQ(import.GetAfslutning().tekst,
              "Importen af Kestrup til DOS er nu foretaget!\n\nSatserne fra Kestrup er "
              "overtaget: AM-bidrag, SH- og feriepengeprocent, de tidligere kørselssatser og "
              "ATP-beløbene (ATP-satserne for klasse A fra 01-01-2026).");
    EXPECT_EQ(Afdelinger(m_settings, "11111111"), std::vector<std::string>{"Butik"});
    EXPECT_EQ(Count("select count(*) from Medarbejdere where navn = 'Ny Navn'"), 2);
}

// Whether the run goes on after a failure depends on the cause. A cause that would meet the next
// company too ends the run, and the companies left are listed as not tried; one that concerns a
// single row lets the next company have its turn.
TEST_F(CDosImportTest, AFailureThatMeetsEveryWriteStopsTheRunAndTheTextSaysWhatWentIn)
{
    WriteFolder(8000, {"11111111", "22222222", "33333333"});
    WriteCompany("11111111", "Bager", {});
    WriteCompany("22222222", "Smed", {});
    WriteCompany("33333333", "Maler", {});
    struct Tilfaelde
    {
        int kode;
        const char* tekst;
        // Companies expected in the database, and also the number of entries in the settings.
        long firmaer;
    };
    // The second company's row fails. A full disk meets the third as well: it is not tried.
    // A damaged page is about that row: the third goes in.
    const Tilfaelde tilfaelde[] = {
        {SQLITE_FULL,
         "Importen af Kestrup til DOS er kun delvist foretaget.\n\nVirksomheden 22 22 22 22 "
         "Smed blev ikke importeret, da virksomhedens oplysninger ikke kunne gemmes. Intet er "
         "ændret for virksomheden.\n\nDisken med databasen er fuld",
         1},
        {SQLITE_CORRUPT,
         "Importen af Kestrup til DOS er kun delvist foretaget.\n\nVirksomheden 22 22 22 22 "
         "Smed blev ikke importeret",
         2},
    };
    // Matched to the cases by index, so the two arrays must keep the same order.
    const char* const lister[] = {
        "\n\nFølgende virksomheder er importeret:\n11111111 Bager\n\nFølgende virksomheder er "
        "ikke forsøgt importeret, da importen blev afbrudt:\n33333333",
        "\n\nFølgende virksomheder er importeret:\n11111111 Bager\n33333333 Maler"};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const Tilfaelde& t = tilfaelde[i];
        SCOPED_TRACE(t.kode);
        // The second round must not find companies from the first; the first has nothing to clear.
        if (i > 0)
            Exec("delete from Virksomhedsdata");
        m_settings.firmaer.clear();
        CDosImport import(&m_db, &m_settings);
        {
            // Fails the second matching insert, once. Maler's insert would thus succeed in both
            // rounds, so when it is left out with the full disk, it is the import that stopped and
            // not a further failure.
            platform::db::CPlannedStepFailure plan(
                {"INSERT INTO \"Virksomhedsdata\"", "", t.kode, 2, 1});
            ASSERT_TRUE(import.Run(Kestrup()));
        }
        const CDosImport::Afslutning afslutning = import.GetAfslutning();
        EXPECT_TRUE(afslutning.fejl);
        EXPECT_EQ(afslutning.tekst.rfind(t.tekst, 0), 0u) << afslutning.tekst;
        // The text names what went in as well, so the user knows which companies need another try.
        EXPECT_NE(afslutning.tekst.find(lister[i]), std::string::npos) << afslutning.tekst;
        EXPECT_EQ(Count("select count(*) from Virksomhedsdata"), t.firmaer);
        EXPECT_EQ(m_settings.firmaer.size(), static_cast<std::size_t>(t.firmaer));
        EXPECT_EQ(m_settings.FindFirma("22222222"), nullptr);
    }
    EXPECT_TRUE(m_messages.Shown().empty());
}

// The rates belong to the whole program, not to one company, so they may change only once a
// company has been stored. The test looks at memory, at the settings file and at the moment the
// file is written.
TEST_F(CDosImportTest, TheRatesAndEachCompanysEntryFollowTheCommitOfACompanyThatWentIn)
{
    // The program's settings on disk and in memory: AM-bidrag 8 %; the folder has 9 %.
    m_settings.SetDefaults();
    // Puts the program's rates on disk, so the file can be compared after a run that should not
    // have written it.
    ASSERT_TRUE(CSettingsStore().Save(m_settings));
    // Gathers the rates the import may change into one list, so that a single comparison covers
    // the percentages, the mileage rates and the ATP amounts of class A.
    const auto satser = [](const CSettings& s) {
        std::vector<double> v = {s.amb_pct, s.sats_f_20_gl, s.sats_e_20_gl, s.feriepenge_pct,
                                 s.sh_pct};
        v.insert(v.end(), s.atp_satser[kAtpA].begin(), s.atp_satser[kAtpA].end());
        return v;
    };
    const std::vector<double> foer = satser(m_settings);
    WriteFolder(8000, {"11111111", "22222222", "33333333"}, 9.0f);
    WriteCompany("11111111", "Bager", {});
    WriteCompany("22222222", "Smed", {});
    WriteCompany("33333333", "Maler", {});

    // What the settings file holds each time the import writes it, beside the companies
    // the database holds then: what a kill right after that write would leave.
    struct Skrevet
    {
        double amPct;
        std::vector<std::string> firmaer;
        // Rows in the company table at the time of the writing; together with firmaer it shows
        // whether file and database agree.
        long raekker;
    };
    std::vector<Skrevet> skrevet;
    // Handed to the import as the function it saves the settings with. It saves, reads the file
    // back and notes what is there, so the record shows the disk and not the memory.
    const auto gem = [&] {
        ASSERT_TRUE(CSettingsStore().Save(m_settings));
        CSettings paaDisk;
        ASSERT_EQ(CSettingsStore().Load(paaDisk), CSettingsStore::ReadResult::Read);
        Skrevet s{paaDisk.amb_pct, {}, Count("select count(*) from Virksomhedsdata")};
        for (const auto& f : paaDisk.firmaer)
            s.firmaer.push_back(f->sSeNr);
        skrevet.push_back(std::move(s));
    };

    // No company goes in: neither rates nor entries change, in memory or on disk. Under a
    // real lock the first company's begin fails, and the step is named.
    m_db.GetDatabase().SetBusyTimeout(100);
    const auto tomt = Indhold();
    // Three ways to end with no company: the row fails for each of them, the first commit fails on
    // a full disk, or the database cannot be locked at all.
    const struct
    {
        const char* navn;
        // Without a value the case uses a real lock instead of a planned failure.
        std::optional<platform::db::StepFailure> fejl;
        const char* tekst;
    } mislykket[] = {
        {"every company row", platform::db::StepFailure{"INSERT INTO \"Virksomhedsdata\"", "",
                                                        SQLITE_CORRUPT, 1, 0},
         "Virksomheden 33 33 33 33 Maler blev ikke importeret, da virksomhedens oplysninger "
         "ikke kunne gemmes."},
        {"the commit", platform::db::StepFailure{"COMMIT", "", SQLITE_FULL, 1, 1},
         "Virksomheden 11 11 11 11 Bager blev ikke importeret, da importen ikke kunne gemmes "
         "i databasen. Intet er ændret for virksomheden.\n\nDisken med databasen er fuld"},
        {"a lock", std::nullopt,
         "Virksomheden 11 11 11 11 Bager blev ikke importeret, da databasen ikke kunne låses "
         "til skrivning. Intet er ændret for virksomheden.\n\nEn anden arbejdsstation skriver "
         "i databasen"},
    };
    for (const auto& m : mislykket)
    {
        SCOPED_TRACE(m.navn);
        CDosImport import(&m_db, &m_settings, gem);
        {
            // Both are optional and outlive the if, so the plan or the lock holds during Run and
            // is gone when the checks read the database.
            std::optional<platform::db::CPlannedStepFailure> plan;
            std::optional<testsupport::CWriteLockHolder> laas;
            if (m.fejl)
                plan.emplace(*m.fejl);
            else
            {
                laas.emplace(m_folder.File("loendb.mdb"));
                // Without the lock the import would succeed and the case would test nothing, so
                // the test stops here.
                ASSERT_TRUE(laas->Holding()) << laas->Error();
            }
            ASSERT_TRUE(import.Run(Kestrup()));
        }
        // The saving function was not called: with no company stored there is nothing new to save.
        EXPECT_TRUE(skrevet.empty());
        EXPECT_FALSE(import.SatserOvertaget());
        CSettings paaDisk;
        ASSERT_EQ(CSettingsStore().Load(paaDisk), CSettingsStore::ReadResult::Read);
        // Memory and file are checked apart, since a change made in memory alone would reach the
        // disk with the program's next save.
        EXPECT_EQ(satser(m_settings), foer);
        EXPECT_EQ(satser(paaDisk), foer);
        EXPECT_TRUE(m_settings.firmaer.empty());
        EXPECT_TRUE(paaDisk.firmaer.empty());
        const std::string tekst = import.GetAfslutning().tekst;
        EXPECT_EQ(tekst.rfind("Importen af Kestrup til DOS mislykkedes!\n\n", 0), 0u) << tekst;
        EXPECT_NE(tekst.find(m.tekst), std::string::npos) << tekst;
        EXPECT_NE(tekst.find("\n\nProgrammets satser er ikke ændret, da ingen virksomhed blev "
                             "importeret."),
                  std::string::npos)
            << tekst;
        EXPECT_EQ(Indhold(), tomt);
    }

    // The second company fails: the rates come with the first one's commit, and each
    // company's entry with its own; the file is written once, at the end of the run.
    CDosImport import(&m_db, &m_settings, gem);
    {
        // Only the second insert fails, so Bager and Maler go in around it.
        platform::db::CPlannedStepFailure plan(
            {"INSERT INTO \"Virksomhedsdata\"", "", SQLITE_CORRUPT, 2, 1});
        ASSERT_TRUE(import.Run(Kestrup()));
    }
    // One save for two stored companies, after the last of them: both are in the file and both
    // rows are in the database when it is written.
    ASSERT_EQ(skrevet.size(), 1u);
    EXPECT_DOUBLE_EQ(skrevet[0].amPct, 9.0);
    // Smed's number is missing although the import went past it: an entry is made by its own
    // company's commit.
    EXPECT_EQ(skrevet[0].firmaer, (std::vector<std::string>{"11111111", "33333333"}));
    EXPECT_EQ(skrevet[0].raekker, 2);
    EXPECT_TRUE(import.SatserOvertaget());
    // The folder's rates over the program's defaults. FIRMAER.DAT holds AM-bidrag 9 % at
    // byte 21, holiday pay 12,5 % at 33 and SH 4 % at 37: the program's 8 % and 3,5 % give
    // way to 9,00 and 4,00, and 12,50 stays 12,50.
    const struct
    {
        const char* navn;
        // A pointer to the member, so one row of the table can be read in the defaults as well as
        // in the changed settings.
        double CSettings::*rate;
        // Checked too, so that a changed default does not let the comparison pass without a real
        // takeover.
        double program;
        double efter;
    } taget[] = {
        {"AM-bidrag", &CSettings::amb_pct, 8.0, 9.0},
        {"SH", &CSettings::sh_pct, 3.5, 4.0},
        {"feriepenge", &CSettings::feriepenge_pct, 12.5, 12.5},
    };
    // A fresh object, since m_settings has already taken the folder's rates.
    CSettings standard;
    standard.SetDefaults();
    for (const auto& t : taget)
    {
        SCOPED_TRACE(t.navn);
        EXPECT_DOUBLE_EQ(standard.*t.rate, t.program);
        EXPECT_DOUBLE_EQ(m_settings.*t.rate, t.efter);
    }
    EXPECT_DOUBLE_EQ(m_settings.atp_satser[kAtpA][12], 112.0);
    EXPECT_EQ(m_settings.FindFirma("22222222"), nullptr);
    const std::string tekst = import.GetAfslutning().tekst;
    EXPECT_NE(tekst.find("\n\nSatserne fra Kestrup er overtaget: AM-bidrag, SH- og "
                         "feriepengeprocent, de tidligere kørselssatser og ATP-beløbene (ATP-"
                         "satserne for klasse A fra 01-01-2026)."),
              std::string::npos)
        << tekst;
}

TEST_F(CDosImportTest, TheAtpAmountsBecomeTheRegistersSetOfClassAForTheYearOfThePeriods)
{
    m_settings.SetDefaults();
    // A date inside the period the helper gives its employees; the register is asked for the set
    // in force on it.
    const platform::CDateTime periode(2026, 11, 1);
    const DateretSats* foer = m_settings.satsRegister.Find(kSatsAtpA, periode);
    ASSERT_NE(foer, nullptr);
    // Copied before the runs, because the import changes the register that foer points into.
    const CSatsTabel program = foer->satser;
    // The next class, which the folder says nothing about and which must come out as it went in.
    const CSatsTabel klasseB = m_settings.satsRegister.Find(kSatsAtpA + 1, periode)->satser;
    // The employee's current period is November 2026 (KestrupMappe.h): the set holds from
    // 1 January 2026. A second run with other amounts writes over that set.
    for (const float forskel : {0.0f, 100.0f})
    {
        SCOPED_TRACE(forskel);
        WriteFolder(8000, {"11111111"});
        WriteCompany("11111111", "Bager", {"0101011234"});
        WriteEmployee("11111111", "0101011234", 4730);
        CSatsTabel kestrup{};
        CBytes atp(13 * 4);
        for (std::size_t i = 0; i < 13; ++i)
        {
            // Whole numbers of this size are exact as floats, so the sets can be compared for
            // equality further down.
            kestrup[i] = 100 + static_cast<double>(i) + forskel;
            atp.Float(4 * i, static_cast<float>(kestrup[i]));
        }
        atp.Write(Kestrup() / "ATP_AUD.DAT");
        CDosImport import(&m_db, &m_settings);
        ASSERT_TRUE(import.Run(Kestrup()));

        // What the calculator takes for the period, and what the rates dialog shows.
        const DateretSats* sats = m_settings.satsRegister.Find(kSatsAtpA, periode);
        ASSERT_NE(sats, nullptr);
        EXPECT_EQ(sats->satser, kestrup);
        // The period starts in November, but the set is dated from the first day of that year.
        EXPECT_EQ(sats->fra, platform::CDateTime(2026, 1, 1));
        // Just the start is compared, as the source text goes on after these words.
        EXPECT_EQ(sats->kilde.rfind("Overtaget fra Kestrup ", 0), 0u) << sats->kilde;
        // The table shown in the rates dialog and the register must hold the same amounts after
        // the run.
        EXPECT_EQ(m_settings.atp_satser[kAtpA], kestrup);
        // Earlier periods and the other classes keep the program's sets.
        EXPECT_EQ(m_settings.satsRegister.Find(kSatsAtpA, platform::CDateTime(2025, 12, 1))
                      ->satser,
                  program);
        EXPECT_EQ(m_settings.satsRegister.Find(kSatsAtpA + 1, periode)->satser, klasseB);
        // Stored as the register's one set of that scheme and date.
        std::vector<DateretSats> gemte;
        ASSERT_TRUE(CSatserTabel(&m_db).ReadAll(gemte));
        // After the second run there must still be one set for this scheme and date: the new
        // amounts replace those of the first run.
        EXPECT_EQ(std::count_if(gemte.begin(), gemte.end(),
                                [](const DateretSats& s) {
                                    return s.ordning == kSatsAtpA
                                           && s.fra == platform::CDateTime(2026, 1, 1);
                                }),
                  1);
        // Compares stored sets with those in memory, so a set added to one of them alone would
        // show.
        EXPECT_EQ(gemte.size(), m_settings.satsRegister.Alle().size());
    }
}

// Uses floats that cannot hold their decimals exactly and checks that the typed values come back,
// since a tiny excess can tip an amount to the next øre.
TEST_F(CDosImportTest, NumbersAreKeptAsTheirFieldsKeepTypedOnes)
{
    // Kestrup's floats hold 2,2 as 2,2000000477 and 0,71 as 0,7099999785: each number is
    // kept as the field keeps it typed, amounts and rates to øre, percentages to their own
    // decimals (the withholding rate whole), so that S&H of 41.943,84 at 2,2 % is 922,76
    // and 0,95 hours at 0,71 kr are 0,68, not 922,77 and 0,67.
    CreateLineTable();
    WriteFolder(8000, {"11111111"});
    CBytes firmaer(8000);
    firmaer.U16(3, 1).Float(21, 8.0f).Float(25, 3.51f).Float(33, 12.5f).Float(37, 2.2f);
    // With 50 slots the keys begin at 41 + 100 * 50 = 5041; this is the first. The file is built
    // by hand because the helper does not set the mileage rate or the S&H percentage.
    firmaer.Text(41 + 100 * 50, "11111111");
    firmaer.Write(Kestrup() / "FIRMAER.DAT");
    CBytes atp(13 * 4);
    for (std::size_t i = 0; i < 13; ++i)
        atp.Float(4 * i, 94.65f + static_cast<float>(i));
    atp.Write(Kestrup() / "ATP_AUD.DAT");
    WriteCompany("11111111", "Bager", {"0101011234"});
    // Widening a float to a double keeps its error, which gives the bytes Kestrup would have
    // written: 0.71f becomes 0,7099999785.
    const auto f = [](float v) { return static_cast<double>(v); };
    WriteEmployee("11111111", "0101011234", 4730, [&](CBytes& b) {
        // time_sats and antal_timer (block 4), pens_egen_pct and traekprocent (block 1),
        // egen_sh_pct; slot 0's antal and sats.
        b.Double(3789, f(0.71f)).Double(3797, f(0.95f)).Double(2317, f(2.2f));
        // So close to 38 that it counts as whole, whereas 37,4 and 38,5 are refused in the test of
        // stored numbers.
        b.Double(2389, 38.0000001).Float(4726, 2.2f);
        b.Double(2845, f(0.95f)).Double(2853, f(0.71f)).Double(2861, f(0.67f));
    });
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));
    EXPECT_FALSE(import.GetAfslutning().fejl) << import.GetAfslutning().tekst;

    EXPECT_DOUBLE_EQ(m_settings.sh_pct, 2.2);
    // 41.943,84 * 2,2 / 100 is 922,76448, which is 922,76 in øre.
    EXPECT_DOUBLE_EQ(RoundBeloeb(41943.84 * m_settings.sh_pct / 100), 922.76);
    EXPECT_DOUBLE_EQ(m_settings.amb_pct, 8.0);
    EXPECT_DOUBLE_EQ(m_settings.sats_f_20_gl, 3.51);
    EXPECT_DOUBLE_EQ(m_settings.atp_satser[kAtpA][0], 94.65);
    CMedarbejderData r;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent("11111111", "0101011234", r));
    EXPECT_DOUBLE_EQ(r.time_sats, 0.71);
    EXPECT_DOUBLE_EQ(r.antal_timer, 0.95);
    EXPECT_DOUBLE_EQ(RoundBeloeb(r.time_sats * r.antal_timer), 0.68);
    EXPECT_DOUBLE_EQ(r.pens_egen_pct, 2.2);
    EXPECT_DOUBLE_EQ(r.traekprocent, 38);
    EXPECT_DOUBLE_EQ(r.egen_sh_pct, 2.2);
    platform::db::CDaoRecordset rs(&m_db.GetDatabase());
    rs.OpenSql("select antal, sats, total from Tillaeg_fradrag where text = 'Timer'");
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_DOUBLE_EQ(rs.GetFieldValue("antal").AsDouble(), 0.95);
    EXPECT_DOUBLE_EQ(rs.GetFieldValue("sats").AsDouble(), 0.71);
    // The line keeps the total from the folder. It is not worked out anew from hours and rate,
    // which gave 0,68 above.
    EXPECT_DOUBLE_EQ(rs.GetFieldValue("total").AsDouble(), 0.67);
}

// Eight employees cover the combinations of missing dates. The first half of the test checks the
// stored dates, the second that the income reports of November and December each take the right
// periods.
TEST_F(CDosImportTest, APeriodWithoutADispositionDateIsDatedSoThatAMonthsReportTakesIt)
{
    // Kestrup's period without a disposition date would be "Bagudlønnet" without the date
    // it is reported by. It is paid out on its end date; one without an end date either is
    // "Forudlønnet": it ends as a period of its kind does from its start date and is paid
    // out on its start date; one with its own disposition date keeps it.
    CreateLineTable();
    WriteFolder(8000, {"11111111"});
    const std::vector<std::string> cprs = {"0101011234", "0202021234", "0303031234",
                                           "0404041234", "0505051234", "0606061234",
                                           "0707071234", "0808081234"};
    WriteCompany("11111111", "Bager", cprs);
    // The start date lies at 519, the end date at 540 and the disposition date at 561; 0 in the
    // first two bytes of one makes it a missing date.
    WriteEmployee("11111111", "0101011234", 4730, [](CBytes& b) { b.U16(561, 0); });
    WriteEmployee("11111111", "0202021234", 4730,
                  [](CBytes& b) { b.Date(561, 2026, 12, 2); });
    WriteEmployee("11111111", "0303031234", 4730, [](CBytes& b) { b.U16(540, 0).U16(561, 0); });
    WriteEmployee("11111111", "0404041234", 4730,
                  [](CBytes& b) { b.U16(519, 0).U16(540, 0).U16(561, 0); });
    // Starts late in the month, of each kind of pay period: month, 14 days, week, casual.
    for (unsigned kind = 0; kind < 4; ++kind)
        WriteEmployee("11111111", cprs[4 + kind], 4730, [kind](CBytes& b) {
            // Starting on the 25th makes the kinds differ: the month ends on 30 November, 14 days
            // on 8 December, the week on 1 December and the casual period on the day it starts.
            b.Date(519, 2026, 11, 25).U16(540, 0).U16(561, 0).U16(505, kind);
        });
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));
    const CDosImport::Afslutning afslutning = import.GetAfslutning();
    EXPECT_FALSE(afslutning.fejl) << afslutning.tekst;
    EXPECT_NE(afslutning.tekst.find(
                  "Følgende perioder havde ingen dispositionsdato i Kestrup. De er dateret som "
                  "angivet, så de kommer med i indberetningen til eIndkomst:\n"
                  "Medarbejder 0101011234 i virksomhed 11111111, perioden 01-11-2026 - "
                  "30-11-2026: slutdatoen er brugt som dispositionsdato\n"
                  "Medarbejder 0303031234 i virksomhed 11111111, perioden 01-11-2026 - (ingen "
                  "slutdato): \"Forudlønnet\", slutdato 30-11-2026 efter lønperioden (Måned), "
                  "startdatoen er brugt som dispositionsdato\n"),
              std::string::npos)
        << afslutning.tekst;
    EXPECT_NE(afslutning.tekst.find("Medarbejder 0707071234 i virksomhed 11111111, perioden "
                                    "25-11-2026 - (ingen slutdato): \"Forudlønnet\", slutdato "
                                    "01-12-2026 efter lønperioden (Uge)"),
              std::string::npos)
        << afslutning.tekst;
    // Eight employees less two: 0202021234 has its own disposition date, and 0404041234 has no
    // dates to derive one from.
    EXPECT_EQ(import.GetDateret().size(), 6u);

    using platform::CDateTime;
    const struct
    {
        const char* cpr;
        CDateTime slut;
        CDateTime disp;
        // True when the period is reported by its disposition date, false when it is prepaid and
        // goes by its start date.
        bool brugdisp;
    } want[] = {{"0101011234", CDateTime(2026, 11, 30), CDateTime(2026, 11, 30), true},
                {"0202021234", CDateTime(2026, 11, 30), CDateTime(2026, 12, 2), true},
                {"0303031234", CDateTime(2026, 11, 30), CDateTime(2026, 11, 1), false},
                {"0404041234", CDateTime(0.0), CDateTime(0.0), true},
                {"0505051234", CDateTime(2026, 11, 30), CDateTime(2026, 11, 25), false},
                {"0606061234", CDateTime(2026, 12, 8), CDateTime(2026, 11, 25), false},
                {"0707071234", CDateTime(2026, 12, 1), CDateTime(2026, 11, 25), false},
                {"0808081234", CDateTime(2026, 11, 25), CDateTime(2026, 11, 25), false}};
    // 0606061234 is the 14-day period (kind 1), 0707071234 the week (kind 2).
    CMedarbejdereTabel tabel(&m_db);
    for (const auto& w : want)
    {
        SCOPED_TRACE(w.cpr);
        CMedarbejderData r;
        ASSERT_TRUE(tabel.ReadCurrent("11111111", w.cpr, r));
        // Compared as plain numbers, which also works for the period whose dates are 0.
        EXPECT_EQ(r.slutdato.GetOleDate(), w.slut.GetOleDate());
        EXPECT_EQ(r.dispdato.GetOleDate(), w.disp.GetOleDate());
        EXPECT_EQ(r.brugdisp, w.brugdisp);
    }

    // Each dated period is in a month's income report by its own dating: November takes the
    // first (disposition date) and the prepaid ones (start date), December the second.
    std::vector<CLoenperiodeGruppe> grupper;
    CIndberetningFil fil(&m_db, &m_settings);
    // Collects the employees a month's report would take. The end day is right for the two months
    // used here, 30 for November and 31 for December.
    const auto taget = [&](int md) {
        std::vector<std::string> cpr;
        fil.CollectLoenperioder("11111111", platform::CDateTime(2026, md, 1),
                                platform::CDateTime(2026, md, md == 11 ? 30 : 31), 0, grupper,
                                nullptr);
        for (const CLoenperiodeGruppe& g : grupper)
            cpr.insert(cpr.end(), g.cprNumre.begin(), g.cprNumre.end());
        // Sorted, because the order of the groups is not what is being tested.
        std::sort(cpr.begin(), cpr.end());
        return cpr;
    };
    // 0404041234 is in neither month: without any date no report can place it.
    EXPECT_EQ(taget(11), (std::vector<std::string>{"0101011234", "0303031234", "0505051234",
                                                   "0606061234", "0707071234", "0808081234"}));
    EXPECT_EQ(taget(12), std::vector<std::string>{"0202021234"});
}

// Follows two undated periods from the folder through the calculation to the report file, since a
// date derived at import decides both the pay period and the month reported.
TEST_F(CDosImportTest, AnUndatedPeriodIsPaidAndReportedByTheRulesOfItsDates)
{
    // 20.000,00 a month, no lines, a 38 % card with a monthly deduction of 4.000,00: one
    // period without a disposition date, one without an end date either.
    BringUpTables();
    m_settings.SetDefaults();
    // The report is sent under this number, here the company's own.
    m_settings.sEindkomstSeNr = "11111111";
    WriteFolder(8000, {"11111111"});
    WriteCompany("11111111", "Bager", {"0101011234", "0303031234"});
    const auto loen = [](CBytes& b) {
        // A first byte of 0 makes the slot's name blank, which takes away the three lines the
        // helper puts in, so fixed pay is the only income.
        for (std::size_t slot : {0u, 1u, 9u})
            b.Byte(573 + 29 * slot, 0);
        // Fixed pay at 3773, the withholding rate at 2389 and the monthly deduction at 2349, the
        // twentieth double of the block at 2197.
        b.Double(3773, 20000).Double(2389, 38).Double(2349, 4000).Byte(4166, 1);
    };
    WriteEmployee("11111111", "0101011234", 4730, [&](CBytes& b) {
        loen(b);
        b.U16(561, 0);
    });
    WriteEmployee("11111111", "0303031234", 4730, [&](CBytes& b) {
        loen(b);
        b.U16(540, 0).U16(561, 0);
    });
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));
    ASSERT_FALSE(import.GetAfslutning().fejl) << import.GetAfslutning().tekst;

    // Paid as November 2026: AM-bidrag 1.600,00, no SP contribution (gone since 2004),
    // A-tax 38 % of 20.000 - 1.600 - 4.000.
    CTillaegFradragTabel linjer(&m_db);
    CLoenBeregner beregner(&linjer, &m_db, m_settings);
    CMedarbejdereTabel tabel(&m_db);
    for (const char* cpr : {"0101011234", "0303031234"})
    {
        SCOPED_TRACE(cpr);
        CMedarbejderData r;
        ASSERT_TRUE(tabel.ReadCurrent("11111111", cpr, r));
        ASSERT_TRUE(beregner.Compute(r, nullptr, nullptr));
        // The same end for both employees, although one of them had none in the folder.
        EXPECT_EQ(beregner.GetPeriodeSlut(), platform::CDateTime(2026, 11, 30));
        // 8 % of 20.000 is 1.600. The tax is 38 % of 14.400, or 5.472, and 20.000 - 1.600 - 5.472
        // leaves 12.928 to pay out.
        EXPECT_DOUBLE_EQ(r.ambi, 1600);
        EXPECT_DOUBLE_EQ(r.mp, 0);
        EXPECT_DOUBLE_EQ(r.a_skat, 5472);
        EXPECT_DOUBLE_EQ(r.udbetaling, 12928);
        // The report reads its amounts from the database, so the computed row has to be stored
        // first.
        ASSERT_TRUE(tabel.Save(r, false)) << tabel.GetSaveError();
    }

    // November's report: each record has the period's real dates, and none of the fields
    // written only for periods before 2017 (field 200, the gross pay).
    CLetloendataTabel register_(&m_db);
    CLetloendataData rapport;
    rapport.hovedident = "261201080000";
    rapport.brugdato = 0;
    rapport.start = platform::CDateTime(2026, 11, 1);
    rapport.slut = platform::CDateTime(2026, 11, 30);
    ASSERT_TRUE(register_.Save(rapport, true));
    // The report saved just above is the single one in this database, so the last in the list is
    // the one wanted; its id ties the company and the file to it.
    const int id = register_.ReadMode(false).back().id;
    ASSERT_TRUE(CLetloenSEdataTabel(&m_db).Save({id, "11111111", ""}, true));
    CIndberetningFil fil(&m_db, &m_settings);
    const fs::path sti = m_folder.File("eIndkomst.txt");
    // The last argument fixes the time of creation, so the file does not depend on the clock.
    ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                id, sti, true, false, false, nullptr,
                                platform::CDateTime(2026, 12, 14, 10, 11, 12)));
    const std::string tekst = platform::file::ReadAll(sti).value_or("");
    // The literals join to start, end and the date reported by. The first employee has the end
    // date in third place, the prepaid one the start date.
    EXPECT_NE(tekst.find("20261101" "20261130" "20261130" " B"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("20261101" "20261130" "20261101" " B"), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("00000000 B"), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("6001" "0200"), std::string::npos) << tekst;
    // Field 0015 with the A-tax of 5.472 from the calculation, so the stored pay did reach the
    // report.
    EXPECT_NE(tekst.find("6001" "0015" "0000005472000000"), std::string::npos) << tekst;
}

// The closing text has three openings: done, partly done and failed. Something skipped must never
// be reported as done, and the text must name it.
TEST_F(CDosImportTest, TheClosingTextSaysDoneOnlyWhenEveryCompanyAndEmployeeWentIn)
{
    CreateLineTable();
    {
        const platform::db::CAendring opsaetning("CDosImportTest::SetUp", platform::db::kUdenSkaerm);
        ASSERT_EQ(CVirksomhedsdataTabel(&m_db).CreateTable(), 1);
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
    }
    const std::string mislykkedes = "Importen af Kestrup til DOS mislykkedes!";
    const std::string delvist = "Importen af Kestrup til DOS er kun delvist foretaget.";
    const std::string foretaget = "Importen af Kestrup til DOS er nu foretaget!";
    const std::string udenFil = "Følgende blev sprunget over, da filen mangler eller er for "
                                "kort:\n";
    struct Tilfaelde
    {
        const char* navn;
        std::function<void()> mappe;
        // How the closing text has to begin; it also decides whether fejl is expected to be set.
        std::string start;
        std::string naevnt;
        // Companies stored. A company counts even when an employee's file could not be read.
        long firmaer;
    };
    // Two companies with an employee each, as a whole folder has them.
    const auto hel = [this] {
        // Clears the folder first, so that a file cut or removed by an earlier case is whole
        // again.
        fs::remove_all(Kestrup());
        WriteFolder(8000, {"11111111", "22222222"});
        WriteCompany("11111111", "Bager", {"0101011234"});
        WriteEmployee("11111111", "0101011234", 4730);
        WriteCompany("22222222", "Smed", {"0202021234"});
        WriteEmployee("22222222", "0202021234", 4730);
    };
    const auto firmaer = [this](std::string bytes) {
        ASSERT_TRUE(platform::file::WriteAllReplacing(Kestrup() / "FIRMAER.DAT", bytes));
    };
    // The path of an employee's file in the second company. cpr + 8 skips eight digits: 0202021234
    // becomes 02020212.34.
    const auto lq = [this](const char* cpr) {
        return Kestrup() / "22222222.VIR" / (std::string(cpr).substr(0, 8) + "." + (cpr + 8))
               / "LQNOPL.DAT";
    };
    const Tilfaelde tilfaelde[] = {
        {"whole", hel, foretaget, "", 2},
        {"an employee's file missing",
         [&] {
             hel();
             fs::remove(lq("0202021234"));
         },
         delvist, udenFil + "Medarbejder 0202021234 i virksomhed 22222222 (LQNOPL.DAT)", 2},
        {"an employee's file short",
         [&] {
             hel();
             // 4000 bytes is too little, while the 4714 used in an earlier test is enough: the
             // file may lack its tail but not the blocks before it.
             fs::resize_file(lq("0202021234"), 4000);
         },
         delvist, udenFil + "Medarbejder 0202021234 i virksomhed 22222222 (LQNOPL.DAT)", 2},
        {"a company's file missing",
         [&] {
             hel();
             // Without this file the company itself is unknown, so its employee is not mentioned
             // and one company remains.
             fs::remove(Kestrup() / "22222222.VIR" / "firminfo.dat");
         },
         delvist, udenFil + "Virksomhed 22222222 (firminfo.dat)", 1},
        {"FIRMAER.DAT empty",
         [&] {
             hel();
             firmaer("");
         },
         mislykkedes, "\n\nFIRMAER.DAT nævner ingen virksomhed.", 0},
        {"FIRMAER.DAT cut to 100 bytes",
         [&] {
             hel();
             // The first 100 bytes still tell of two companies, but the keys from 5041 on are cut
             // off. The text can therefore give only their positions, 1 to 2.
             firmaer(platform::file::ReadAll(Kestrup() / "FIRMAER.DAT")->substr(0, 100));
         },
         mislykkedes, udenFil + "Virksomhed nr. 1 til 2 (FIRMAER.DAT)", 0},
        {"FIRMAER.DAT with garbage after it",
         [&] {
             hel();
             // 300 bytes more than 8000 mean 100 slots, so the keys are sought further out than
             // they lie. They are not found, and the companies are reported by position.
             firmaer(*platform::file::ReadAll(Kestrup() / "FIRMAER.DAT") + std::string(300, 'x'));
         },
         mislykkedes, udenFil + "Virksomhed nr. 1 til 2 (FIRMAER.DAT)", 0},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Exec("delete from Virksomhedsdata");
        Exec("delete from Medarbejdere");
        m_settings.firmaer.clear();
        t.mappe();
        CDosImport import(&m_db, &m_settings);
        // True in each case, also where nothing goes in: how it went must be read from the closing
        // text.
        ASSERT_TRUE(import.Run(Kestrup()));
        const CDosImport::Afslutning afslutning = import.GetAfslutning();
        // Being partly done counts as an error too.
        EXPECT_EQ(afslutning.fejl, t.start != foretaget);
        EXPECT_EQ(afslutning.tekst.rfind(t.start, 0), 0u) << afslutning.tekst;
        EXPECT_NE(afslutning.tekst.find(t.naevnt), std::string::npos) << afslutning.tekst;
        EXPECT_EQ(Count("select count(*) from Virksomhedsdata"), t.firmaer);
    }
}

TEST_F(CDosImportTest, TheAtpAmountsHoldFromTheEarliestPeriodOfTheFolderAndLeaveLaterSets)
{
    m_settings.SetDefaults();
    // The user's own set of class A for 2026.
    CSatsTabel egen{};
    egen.fill(77.0);
    {
        const platform::db::CAendring opsaetning("CDosImportTest::SetUp", platform::db::kUdenSkaerm);
        // Added through the register's own function, so the set is in the database and in the
        // settings before the import meets it.
        ASSERT_TRUE(satsregister::TilfoejSats(
            m_db, m_settings,
            {0, kSatsAtpA, platform::CDateTime(2026, 1, 1), 2026, egen, "Egen"}));
    }
    // The first company's period is in 2026, the second's in 2025.
    WriteFolder(8000, {"11111111", "22222222"});
    WriteCompany("11111111", "Bager", {"0101011234"});
    WriteEmployee("11111111", "0101011234", 4730);
    WriteCompany("22222222", "Smed", {"0202021234"});
    // Moves the second employee's period to November 2025, a year ahead of the user's set; the
    // earliest period is thus not in the first company read.
    WriteEmployee("22222222", "0202021234", 4730,
                  [](CBytes& b) { b.Date(519, 2025, 11, 1).Date(540, 2025, 11, 30); });
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));
    // The year comes from the earliest period in the folder, across its companies.
    EXPECT_NE(import.GetAfslutning().tekst.find("ATP-satserne for klasse A fra 01-01-2025"),
              std::string::npos)
        << import.GetAfslutning().tekst;

    const DateretSats* i2025 = m_settings.satsRegister.Find(kSatsAtpA, {2025, 11, 1});
    ASSERT_NE(i2025, nullptr);
    // The folder's set fills the year that had none from the user, starting on its first day.
    EXPECT_EQ(i2025->fra, platform::CDateTime(2025, 1, 1));
    EXPECT_DOUBLE_EQ(i2025->satser[12], 112.0);
    const DateretSats* i2026 = m_settings.satsRegister.Find(kSatsAtpA, {2026, 11, 1});
    ASSERT_NE(i2026, nullptr);
    // The folder has a period in 2026 as well, yet the user's set keeps that year: a later set is
    // not overwritten by one that starts earlier.
    EXPECT_EQ(i2026->satser, egen);
    std::vector<DateretSats> gemte;
    ASSERT_TRUE(CSatserTabel(&m_db).ReadAll(gemte));
    // The database agrees with memory: the user's set is stored once, neither lost nor doubled.
    EXPECT_EQ(std::count_if(gemte.begin(), gemte.end(),
                            [&](const DateretSats& s) {
                                return s.ordning == kSatsAtpA && s.satser == egen;
                            }),
              1);
}
