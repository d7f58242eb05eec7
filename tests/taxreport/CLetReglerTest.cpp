/*
 * Drives CLetRegler against a test database with two companies, a fixed clock and scripted message
 * boxes. The usual path is Open, NyRapport for a report row, ticks and fields set through Marker
 * and felter, a store, and then DanFil for the file or BeregnBeloeb for the amounts. Messages are
 * registered with Expect before the call that shows them, since the answers to questions come from
 * there too. The later tests let stores fail or compete and read the database again through new
 * objects to see what was really kept.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "taxreport/CLetRegler.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/db/StepFailure.h"
#include "platform/db/Aendring.h"

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

using platform::CDateTime;

namespace
{
class LetReglerTest : public testsupport::DatabaseTest
{
protected:
    LetReglerTest()
    {
        // Idents, proposed periods and sending times are derived from the clock, so it must stand
        // still for the tests to name exact values.
        platform::clock::Set(CDateTime(2026, 12, 14, 10, 0, 0));
        CVirksomhedsdataTabel firmaer(&m_db);
        firmaer.CreateTable();
        // Gives the company list its order in the tests: index 0 is 12345678 and index 1 is
        // 87654321, and Marker and Afmeld point out companies by that index.
        for (const char* se : {"12345678", "87654321"})
        {
            CFirmaData firma;
            firma.se_nr = se;
            firma.navn = std::string("Firma ") + se;
            // EXPECT and not ASSERT, because the ASSERT macros return from the function and cannot
            // be used in a constructor.
            EXPECT_EQ(firmaer.Write(firma, true), 1);
        }
        CLetloendataTabel(&m_db).CreateTable();
        CLetloenSEdataTabel(&m_db).CreateTable();
        CLetloenCPRdataTabel(&m_db).CreateTable();
    }
    // The clock setting outlives the fixture object and would carry over into the next test if it
    // were not reset.
    ~LetReglerTest() override { platform::clock::Reset(); }

    // Makes a new rules object on the same database and settings and runs Init, as the object is
    // not used before that. Tests call it again to see what is stored, and not what an earlier
    // object still holds.
    std::unique_ptr<CLetRegler> Open(bool bLet = false)
    {
        auto regler = std::make_unique<CLetRegler>(&m_db, &m_settings, bLet, "12345678",
                                                   [this] { ++m_gemt; });
        regler->Init();
        return regler;
    }

    CSettings m_settings;
    // Goes up each time an object from Open calls its callback, which shows that the filled-in
    // reporter number was also saved.
    int m_gemt = 0;
};
} // namespace

TEST_F(LetReglerTest, NewReportsProposeTheirPeriodAndUniqueIdents)
{
    auto r = Open();
    EXPECT_FALSE(r->HarRapport());
    EXPECT_EQ(r->GetFirmaOverskrift(), "Virksomheder");
    // The eIndkomst reporter defaults to the current company.
    EXPECT_EQ(m_settings.sEindkomstSeNr, "12345678");
    EXPECT_EQ(m_gemt, 1);

    ASSERT_TRUE(r->NyRapport());
    // The ident is the clock written as year, month, day, hour, minute and second with two digits
    // each. The proposed period is the month before today, here November.
    EXPECT_EQ(r->GetVist().hovedident, "261214100000");
    EXPECT_EQ(r->GetVist().start, CDateTime(2026, 11, 1));
    EXPECT_EQ(r->GetVist().slut, CDateTime(2026, 11, 30));
    EXPECT_FALSE(r->GetVist().bLet);
    EXPECT_EQ(r->GetVist().brugdato, 0);
    EXPECT_TRUE(r->felter.maaned.value_or(false));

    // The same second: the serial goes on; a whole month: the next month.
    ASSERT_TRUE(r->NyRapport());
    EXPECT_EQ(r->GetVist().hovedident, "261214100001");
    EXPECT_EQ(r->GetVist().start, CDateTime(2026, 12, 1));
    EXPECT_EQ(r->GetVist().slut, CDateTime(2026, 12, 31));

    // Not a whole month: the month before today.
    r->felter.maaned = false;
    r->felter.fra = CDateTime(2026, 3, 15);
    r->felter.til = CDateTime(2026, 4, 14);
    // Stores 15 March to 14 April as the latest period. With the clock then moved to January 2027,
    // the month before today is December 2026, which cannot be mistaken for a period that goes on
    // from April.
    ASSERT_TRUE(r->StoreReport());
    platform::clock::Set(CDateTime(2027, 1, 5, 8, 0, 0));
    ASSERT_TRUE(r->NyRapport());
    EXPECT_EQ(r->GetVist().start, CDateTime(2026, 12, 1));
    EXPECT_EQ(r->GetRapporter().size(), 3u);

    // LetLøn reports are not listed in eIndkomst mode and the reverse.
    EXPECT_FALSE(Open(true)->HarRapport());
    EXPECT_EQ(Open(false)->GetRapporter().size(), 3u);
}

TEST_F(LetReglerTest, DanFilMakesTheFileUnderTheIdentAndStampsTheRow)
{
    auto r = Open();
    ASSERT_TRUE(r->NyRapport());
    r->Marker({0}, true);
    // The new report has the whole-month field on, so month number and year decide the period: 3
    // and 2026 give a start of 1 March 2026.
    r->felter.maanedNr = 3;
    r->felter.aar = "2026";
    ASSERT_TRUE(r->StoreReport());
    m_messages.Expect("Filen er dannet og kan uploades på Skats hjemmeside!");
    ASSERT_TRUE(r->DanFil());
    const auto path = m_folder.Path() / "eIndkomst" / "261214100000.txt";
    ASSERT_TRUE(std::filesystem::exists(path));
    // The sending time is the clock's, and datosend_start holds the start of the period the file
    // was made for.
    EXPECT_EQ(r->GetVist().datosend, CDateTime(2026, 12, 14, 10, 0, 0));
    EXPECT_EQ(r->GetVist().datosend_start, CDateTime(2026, 3, 1));
    // One above the ident that names the file: making the file stamps a further ident into the row
    // and leaves hovedident as it was.
    EXPECT_EQ(r->GetVist().indberetHovedIdent, "261214100001");
    const std::string content = platform::file::ReadAll(path).value();
    EXPECT_NE(content.find("2001                12345678 DKK\r\n"), std::string::npos);

    // The amounts of the same report again: equal, and the scratch file is gone.
    const auto beloeb = r->BeregnBeloeb();
    ASSERT_TRUE(beloeb.has_value());
    EXPECT_TRUE(beloeb->gemt.has_value());
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "eIndkomst" / "temp.txt"));
}

TEST_F(LetReglerTest, DanFilNamesThePeriodsThatNoMonthsFileTakes)
{
    // A period "Bagudlønnet" without its disposition date is in no month's file, by the
    // basis of its own dating: the file is made, and its message names the period. One with
    // its date, and one of a company outside the report, are not named.
    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData uden =
        testsupport::MakeMedarbejder("12345678", "0101801235", false, CDateTime(2026, 2, 28));
    uden.navn = "Anders Udendato";
    uden.startdato = CDateTime(2026, 2, 1);
    // The value 0 means no date, and together with brugdisp it is what puts this period in the
    // message.
    uden.dispdato = CDateTime(0.0);
    uden.brugdisp = true;
    ASSERT_TRUE(tabel.Save(uden, true));
    CMedarbejderData med = uden;
    med.cpr_nr = "0202802222";
    med.dispdato = CDateTime(2026, 2, 27);
    ASSERT_TRUE(tabel.Save(med, true));
    // Lacks the date just as uden does, so the company, which is not ticked in the report, is the
    // only reason it is left out.
    CMedarbejderData andet = uden;
    andet.se_nr = "87654321";
    ASSERT_TRUE(tabel.Save(andet, true));

    auto r = Open();
    ASSERT_TRUE(r->NyRapport());
    r->Marker({0}, true);
    // The report is for March although the periods lie in February: the warning covers periods
    // that no month takes, so the chosen month does not limit it.
    r->felter.maanedNr = 3;
    r->felter.aar = "2026";
    ASSERT_TRUE(r->StoreReport());
    // The expected text runs past the one named period to the blank line and the word after it. A
    // second period in the list would come in between and break the match.
    m_messages.Expect("Filen er dannet og kan indsendes. Men med følgende advarsel:\n\n"
                      "Følgende lønperioder kommer ikke med i filen for nogen måned, da de "
                      "mangler den dato, de indberettes efter. Indberet dem på anden vis, eller "
                      "ret periodens datoer:\n01 01 80-1235 Anders Udendato: perioden 01-02-2026 - "
                      "28-02-2026, \"Bagudlønnet\" uden dispositionsdato\n\nFilen ");
    ASSERT_TRUE(r->DanFil());
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(LetReglerTest, AmountsBeforeAnyFileAndAfterAChange)
{
    auto r = Open();
    ASSERT_TRUE(r->NyRapport());
    r->Marker({0}, true);
    // With no file made yet there is nothing to compare with, so gemt is empty and forskellig
    // stays false.
    auto beloeb = r->BeregnBeloeb();
    ASSERT_TRUE(beloeb.has_value());
    EXPECT_FALSE(beloeb->gemt.has_value());
    EXPECT_FALSE(beloeb->forskellig);

    m_messages.Expect("Filen er dannet");
    ASSERT_TRUE(r->DanFil());
    // Ticking 87654321 is the only change after the file, and no store is called before the
    // amounts are calculated again; that is enough to make them count as different.
    r->Marker({1}, true);
    beloeb = r->BeregnBeloeb();
    ASSERT_TRUE(beloeb.has_value());
    EXPECT_TRUE(beloeb->forskellig);
}

TEST_F(LetReglerTest, ReleaseReplacesRequestsAndReRegisterRemovesIt)
{
    auto r = Open();
    ASSERT_TRUE(r->NyRapport());
    const int id = r->GetVist().id;
    CLetloenCPRdataTabel cpr(&m_db);
    // An ordinary request for one person under this report and company, there for the release to
    // remove.
    CLetloenCPRdataData request;
    request.refid = id;
    request.senr = r->GetFirmaer()[0].seNr;
    request.cpr = "0101801235";
    request.skattekort = 0;
    ASSERT_TRUE(cpr.Save(request, true));

    m_messages.Expect("Afmeld virksomheden?", platform::ui::Answer::Yes);
    ASSERT_TRUE(r->Afmeld({0}, true));
    EXPECT_TRUE(cpr.IsReleased(id, request.senr));
    // Still one row, but not the same one: the person's request is gone and the row that marks the
    // release has taken its place.
    EXPECT_EQ(testsupport::CountRows(m_db, "LetloenCPRdata"), 1);
    EXPECT_EQ(r->GetFirmaer()[0].navn, "AFMELDT: Firma 12345678");
    EXPECT_TRUE(r->ErAfmeldt({0}));

    // Registering again expects no question. The count drops to 0, so the release row is deleted
    // and the earlier request is not brought back.
    ASSERT_TRUE(r->Afmeld({0}, false));
    EXPECT_EQ(testsupport::CountRows(m_db, "LetloenCPRdata"), 0);
    EXPECT_EQ(r->GetFirmaer()[0].navn, "Firma 12345678");
}

TEST_F(LetReglerTest, BadYearIsRefusedAndDeleteAsksFirst)
{
    auto r = Open();
    ASSERT_TRUE(r->NyRapport());
    // The store takes what the year's field takes, and names it alike.
    for (const char* aar : {"20x6", "1950", "2201", ""})
    {
        SCOPED_TRACE(aar);
        r->felter.aar = aar;
        m_messages.Expect("År: ");
        EXPECT_EQ(r->GemRapport(), lagring::Udfald::Afvist);
        // Kontroller gives an error text for a bad year and no value for a good one, as for 2000
        // below; value_or makes a missing text count as empty.
        EXPECT_FALSE(CLetRegler::AarFelt().Kontroller(aar).value_or("").empty());
    }
    EXPECT_FALSE(CLetRegler::AarFelt().Kontroller("2000"));

    r->felter.aar = "2026";
    // The No comes first: SletRapport then returns false and keeps the report, so the second call
    // still has one to delete.
    m_messages.Expect("Slet indberetning fra 14-12-2026 10:00:00 ?", platform::ui::Answer::No);
    EXPECT_FALSE(r->SletRapport());
    m_messages.Expect("Slet indberetning", platform::ui::Answer::Yes);
    EXPECT_TRUE(r->SletRapport());
    EXPECT_FALSE(r->HarRapport());
    EXPECT_EQ(testsupport::CountRows(m_db, "Letloendata"), 0);
}

TEST_F(LetReglerTest, APeriodOfDatesKeepsTheYearFieldsRule)
{
    auto r = Open();
    ASSERT_TRUE(r->NyRapport());
    const CLetloendataData foer = r->GetVist();
    r->felter.maaned = false;
    struct Periode
    {
        CDateTime fra;
        CDateTime til;
        bool gemmes;
    };
    // Both ends of the period are tested, so one end outside 2000 to 2200 is enough for a refusal.
    // The refused periods must come first: they are compared with the start in foer, which no
    // longer holds once a period has been stored.
    const Periode perioder[] = {
        {CDateTime(1950, 12, 1), CDateTime(1950, 12, 31), false},
        {CDateTime(1999, 12, 1), CDateTime(2000, 1, 31), false},
        {CDateTime(2200, 12, 1), CDateTime(2201, 1, 31), false},
        {CDateTime(2000, 1, 1), CDateTime(2000, 1, 31), true},
        {CDateTime(2200, 12, 1), CDateTime(2200, 12, 31), true},
    };
    for (const Periode& p : perioder)
    {
        SCOPED_TRACE(p.fra.Format("%d-%m-%Y") + " " + p.til.Format("%d-%m-%Y"));
        r->felter.fra = p.fra;
        r->felter.til = p.til;
        if (!p.gemmes)
            m_messages.Expect("Perioden er ugyldig: datoerne skal ligge i årene 2000 til 2200.");
        EXPECT_EQ(r->GemRapport(), p.gemmes ? lagring::Udfald::Gemt : lagring::Udfald::Afvist);
        EXPECT_TRUE(m_messages.AllShown());
        // Read through a new object, so the check is on the stored row and not on the dates left
        // in r.
        const CLetloendataData gemt = Open()->GetVist();
        EXPECT_EQ(gemt.start, p.gemmes ? p.fra : foer.start);
        if (!p.gemmes)
        {
            EXPECT_EQ(gemt.slut, foer.slut);
        }
    }
}

TEST_F(LetReglerTest, AReportAndItsCompaniesAreStoredTogetherOrNotAtAll)
{
    auto r = Open();
    ASSERT_TRUE(r->NyRapport());
    const CLetloendataData foer = r->GetVist();
    const long firmaerFoer = testsupport::CountRows(m_db, "LetloenSEdata");
    // The period changes and both companies go in; the second company's row cannot be added.
    r->felter.maaned = false;
    r->felter.fra = CDateTime(2026, 3, 15);
    r->felter.til = CDateTime(2026, 4, 14);
    r->Marker({0, 1}, true);
    // Makes inserts into this one table fail, while the report row itself can still be changed;
    // the checks below then show that such a change is undone as well.
    testsupport::FailOn(m_db, "LetloenSEdata", "INSERT");
    m_messages.Expect("Virksomhederne i indberetningen kunne ikke gemmes i registret (tabellen "
                      "LetloenSEdata). Intet er gemt.");
    EXPECT_EQ(r->GemRapport(), lagring::Udfald::Fejlet);
    EXPECT_TRUE(m_messages.AllShown());
    // Shown keeps all messages since the test began: 1 means the failure was told just once, and
    // the failed NyRapport further down brings it to 2.
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_EQ(testsupport::CountRows(m_db, "LetloenSEdata"), firmaerFoer);
    EXPECT_EQ(Open()->GetVist().start, foer.start);

    {
        // The trigger is dropped within a change of its own, and the braces end that change before
        // r stores again.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("DROP TRIGGER fail_LetloenSEdata_INSERT");
    }
    // Nothing is filled in again: the failed store left the dates and ticks in r, so the same call
    // now stores 15 March and both companies.
    EXPECT_EQ(r->GemRapport(), lagring::Udfald::Gemt);
    EXPECT_EQ(Open()->GetVist().start, CDateTime(2026, 3, 15));
    EXPECT_EQ(testsupport::CountRows(m_db, "LetloenSEdata"), 2);

    // "Ny" with both companies: the new report's companies cannot be added. That failure is
    // told, not a general one, and neither the report nor its companies are added.
    const long rapporter = testsupport::CountRows(m_db, "Letloendata");
    testsupport::FailOn(m_db, "LetloenSEdata", "INSERT");
    m_messages.Expect("Den nye indberetnings virksomheder kunne ikke gemmes i registret "
                      "(tabellen LetloenSEdata). Intet er gemt.");
    EXPECT_FALSE(r->NyRapport());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 2u);
    EXPECT_EQ(testsupport::CountRows(m_db, "Letloendata"), rapporter);
    EXPECT_EQ(testsupport::CountRows(m_db, "LetloenSEdata"), 2);
}

TEST_F(LetReglerTest, TwoWorkstationsKeepEachOthersChangesOfTheReportAndItsCompanies)
{
    auto a = Open();
    ASSERT_TRUE(a->NyRapport());
    ASSERT_EQ(a->GemRapport(), lagring::Udfald::Gemt);
    // A second connection to the same database file plays the other workstation, with settings of
    // its own.
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    CSettings settings;
    const auto openB = [&] {
        auto b = std::make_unique<CLetRegler>(&anden, &settings, false, "12345678", [] {});
        b->Init();
        return b;
    };
    // Reads the rows straight from the table and sorts them, so the comparison depends neither on
    // what A shows nor on row order.
    const auto gemte = [&] {
        std::vector<std::string> se;
        for (const auto& row : CLetloenSEdataTabel(&m_db).ReadReport(a->GetVist().id))
            se.push_back(row.senr);
        std::sort(se.begin(), se.end());
        return se;
    };
    // B ticks the second company and names an extra file; A, which showed neither, ticks
    // the first and changes the period: each keeps what the other stored.
    {
        auto b = openB();
        b->Marker({1}, true);
        b->felter.gemOgsaa = true;
        b->felter.ekstraFilnavn = "kopi.txt";
        ASSERT_EQ(b->GemRapport(), lagring::Udfald::Gemt);
    }
    a->Marker({0}, true);
    a->felter.maaned = false;
    a->felter.fra = CDateTime(2026, 3, 15);
    a->felter.til = CDateTime(2026, 4, 14);
    // Works because only A's own changes are written. Storing all that A shows would clear the
    // file name and drop 87654321.
    ASSERT_EQ(a->GemRapport(), lagring::Udfald::Gemt);
    EXPECT_EQ(gemte(), (std::vector<std::string>{"12345678", "87654321"}));
    CLetloendataData row;
    ASSERT_TRUE(CLetloendataTabel(&m_db).ReadById(a->GetVist().id, row));
    EXPECT_EQ(row.filnavn, "kopi.txt");
    EXPECT_EQ(row.start, CDateTime(2026, 3, 15));

    // B unticks the first company; A, showing it ticked, unticks the second: both go, and
    // nothing A did not touch comes back.
    {
        auto b = openB();
        b->Marker({0}, false);
        ASSERT_EQ(b->GemRapport(), lagring::Udfald::Gemt);
    }
    // Only 87654321 is stored at this point, but A still shows 12345678 ticked; writing A's full
    // list would bring that row back.
    a->Marker({1}, false);
    ASSERT_EQ(a->GemRapport(), lagring::Udfald::Gemt);
    EXPECT_TRUE(gemte().empty());

    // Both change the period: the one who stores last is refused and told once; B's stays,
    // and A shows it.
    {
        auto b = openB();
        b->felter.maaned = false;
        b->felter.fra = CDateTime(2026, 5, 1);
        b->felter.til = CDateTime(2026, 5, 20);
        ASSERT_EQ(b->GemRapport(), lagring::Udfald::Gemt);
    }
    a->felter.maaned = false;
    a->felter.fra = CDateTime(2026, 6, 1);
    a->felter.til = CDateTime(2026, 6, 20);
    // Both started from 15 March and B has stored 1 May since, so A's 1 June replaces a value that
    // is no longer there.
    m_messages.Expect("Periodens start- og slutdato er ændret fra en anden arbejdsstation");
    EXPECT_EQ(a->GemRapport(), lagring::Udfald::Afvist);
    EXPECT_TRUE(m_messages.AllShown());
    ASSERT_TRUE(CLetloendataTabel(&m_db).ReadById(a->GetVist().id, row));
    EXPECT_EQ(row.start, CDateTime(2026, 5, 1));
    EXPECT_EQ(a->GetVist().start, CDateTime(2026, 5, 1));
    // The refusal made A take over B's period, so a new store meets no conflict.
    EXPECT_EQ(a->GemRapport(), lagring::Udfald::Gemt);
    // Closed last, when the b objects that use this connection have gone with their blocks.
    anden.CloseAll();
}

// Runs two changes against four causes and two points of failure, 16 rounds on the same report.
// The rounds can share it only because each failed one leaves the stored data as it was.
TEST_F(LetReglerTest, AFailedStoreOrReleaseChangesNothingAndNamesTheCause)
{
    auto r = Open();
    ASSERT_TRUE(r->NyRapport());
    ASSERT_EQ(r->GemRapport(), lagring::Udfald::Gemt);
    struct Aarsag
    {
        int kode;
        const char* tekst;
    };
    const Aarsag aarsager[] = {
        {SQLITE_IOERR, "Disken med databasen meldte en fejl"},
        {SQLITE_FULL, "Disken med databasen er fuld"},
        {SQLITE_BUSY, "En anden arbejdsstation skriver i databasen"},
        {SQLITE_CORRUPT, "Databasefilen er beskadiget"},
    };
    struct Aendring
    {
        const char* navn;
        // Words of the SQL statement that is made to fail: the update of a store, or the delete
        // with which a release clears earlier requests.
        const char* skrivning;
        std::function<bool()> kald;
    };
    const Aendring aendringer[] = {
        {"GemRapport", "update",
         [&] {
             // Set in each round, so that there is a change to write every time.
             r->felter.maaned = false;
             r->felter.fra = CDateTime(2026, 2, 1);
             r->felter.til = CDateTime(2026, 2, 10);
             return r->GemRapport() == lagring::Udfald::Gemt;
         }},
        {"Afmeld", "delete from", [&] { return r->Afmeld({0, 1}, true); }},
    };
    // Counts reveal added or removed rows but not a changed period, so the start date is compared
    // separately.
    const auto snapshot = [&] {
        return std::vector<long>{testsupport::CountRows(m_db, "LetloenCPRdata"),
                                 testsupport::CountRows(m_db, "LetloenSEdata")};
    };
    const auto foer = snapshot();
    const CDateTime start = Open()->GetVist().start;
    for (const Aendring& aendring : aendringer)
        for (const Aarsag& aarsag : aarsager)
            for (const char* hvor : {aendring.skrivning, "COMMIT"})
            {
                SCOPED_TRACE(std::string(aendring.navn) + " " + hvor + " " + aarsag.tekst);
                // Only a release asks first, and two companies give the plural wording.
                if (std::string(aendring.navn) == "Afmeld")
                    m_messages.Expect("Afmeld virksomhederne?", platform::ui::Answer::Yes);
                m_messages.Expect(aarsag.tekst);
                {
                    // The failure is planned for this block alone, so the reads after it run
                    // undisturbed. When COMMIT fails, the writes before it have already gone
                    // through and must still be undone.
                    platform::db::CPlannedStepFailure fejl({hvor, "", aarsag.kode, 1, 1});
                    EXPECT_FALSE(aendring.kald());
                }
                EXPECT_TRUE(m_messages.AllShown());
                EXPECT_EQ(snapshot(), foer);
                EXPECT_EQ(Open()->GetVist().start, start);
                // The words "er nu" belong to a report of success, which must not appear after a
                // failed change.
                for (const std::string& vist : m_messages.Shown())
                    EXPECT_EQ(vist.find("er nu"), std::string::npos) << vist;
            }
    // The object itself must not show a release that the database never got.
    EXPECT_TRUE(r->GetAfmeldte().empty());
}
