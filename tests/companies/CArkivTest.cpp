// The archive's changes act on the company or employee the list shows, read again under the
// write lock; a second connection on the same file plays the other workstation.
#include "platform/db/Aendring.h"
#include "companies/CArkiv.h"
#include "companies/CFirmaListe.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/CompanyDbTest.h"
#include "data/CSettings.h"
#include "platform/db/StepFailure.h"

#include <functional>
#include <sqlite3.h>

// A test takes an ArkivLinje through m_db, changes the row through m_anden and then hands the
// archive the old line; the outcome it returns shows whether it looked at the row again. The
// change has to come over a connection that is not the archive's own.
class CArkivTest : public CompanyDbTest
{
protected:
    // The base class runs first, since m_anden opens the same file by the name m_db has by then.
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        MakeMedarbejdere();
        m_anden.Open(m_db.GetName(), false, "");
    }
    void TearDown() override
    {
        // The reverse of SetUp: the second connection lets go of the file before the base class
        // takes down its own part.
        m_anden.CloseAll();
        CompanyDbTest::TearDown();
    }

    void AddFirma(const std::string& se, const std::string& navn, bool ophoert)
    {
        CFirmaData f;
        f.se_nr = se;
        f.navn = navn;
        f.ophoert = ophoert;
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(f, true), 1);
    }
    // Counts by name, because the number does not tell the companies of the first test apart. The
    // start value -1 stays when the query cannot be opened, so an unreadable table does not pass
    // for a count of 0.
    long Firmaer(const std::string& navn, bool ophoert)
    {
        CTestTabel t(&m_db, "Virksomhedsdata");
        long n = -1;
        if (t.OpenSql("select count(*) from Virksomhedsdata where navn = ? and ophoert = ?",
                      {navn, ophoert}, false)
            == 1)
            n = t.Recordset().GetFieldValue(0).AsLong();
        t.Close();
        return n;
    }
    /// The archived company of the name as the archive lists it now.
    static ArkivLinje Linje(CArkiv& arkiv, const std::string& navn)
    {
        // The list is fetched anew on each call. Tests therefore keep a line from before a change
        // when they want an outdated one, and call again when they want a current one. The first
        // match wins, so names within a test must differ.
        for (const ArkivLinje& linje : arkiv.Firmaer())
            if (linje.navn == navn)
                return linje;
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // the caller goes on with an empty line.
        ADD_FAILURE() << navn;
        return {};
    }
    /// What the other workstation runs.
    void Anden(const std::string& sql, const platform::db::Params& params)
    {
        // The change scope is a local, so it spans exactly this one statement.
        const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
        m_anden.GetDatabase().Execute(sql, params);
    }

    CLoenDatabase m_anden;
};

TEST_F(CArkivTest, PlaceholderCompaniesAreMovedBackAndDeletedOneByOne)
{
    // Three new companies share the placeholder number: one active, two archived.
    AddFirma("00000000", "Nyt firma 1", false);
    AddFirma("00000000", "Nyt firma 2", true);
    AddFirma("00000000", "Nyt firma 3", true);
    CArkiv arkiv(&m_db);
    // Kept for the whole test: the same line is used for the move, for the deletion after the move
    // and for the deletion after the renaming.
    const ArkivLinje nyt2 = Linje(arkiv, "Nyt firma 2");

    EXPECT_EQ(arkiv.FlytFirmaTilbage(nyt2), Raekkeudfald::Gjort);
    EXPECT_EQ(Firmaer("Nyt firma 2", false), 1);
    EXPECT_EQ(Firmaer("Nyt firma 3", true), 1);

    // This line is read afresh, and the deletion must take out one row among three that share a
    // number.
    EXPECT_EQ(arkiv.SletFirma(Linje(arkiv, "Nyt firma 3"), nullptr), ArkivSletning::Slettet);
    EXPECT_EQ(Firmaer("Nyt firma 1", false), 1);
    EXPECT_EQ(Firmaer("Nyt firma 2", false), 1);
    EXPECT_EQ(Firmaer("Nyt firma 3", true), 0);
    // One active again under the shared number is not deleted from the archive.
    m_messages.Expect("Nyt firma 2 er flyttet tilbage som aktiv");
    EXPECT_EQ(arkiv.SletFirma(nyt2, nullptr), ArkivSletning::Aktiv);
    EXPECT_EQ(Firmaer("Nyt firma 2", false), 1);
    // Renamed meanwhile, a company under the shared number is not the one shown.
    Anden("update Virksomhedsdata set navn = ?, ophoert = -1 where navn = ?",
          {"Nyt firma 4", "Nyt firma 2"});
    // The update also archived the row again, so the answer Borte can come only from the changed
    // name and not from the company being active.
    m_messages.Expect("Nyt firma 2 findes ikke længere i arkivet");
    EXPECT_EQ(arkiv.SletFirma(nyt2, nullptr), ArkivSletning::Borte);
    EXPECT_EQ(Firmaer("Nyt firma 4", true), 1);
    EXPECT_TRUE(m_messages.AllShown());
}

// The cases run in order on one database, and later ones build on what earlier ones left behind:
// moving or inserting a case changes the counts the following ones expect.
TEST_F(CArkivTest, ADeletionFindsWhatAnotherWorkstationDidMeanwhile)
{
    AddFirma("11111111", "Smeden", true);
    AddFirma("22222222", "Bageren", true);
    AddMedarbejder("0101010001", "11111111", true, false);
    AddMedarbejder("0101010002", "22222222", true, true);
    AddMedarbejder("0101010003", "22222222", true, true);
    CSettings settings;
    // Smeden has an entry in the settings so that the refused deletion further down can be seen to
    // leave it there.
    settings.firmaer.push_back(std::make_unique<CFirmaSettings>("11111111"));
    CArkiv arkiv(&m_db);
    const ArkivLinje smeden = Linje(arkiv, "Smeden");
    const ArkivLinje bageren = Linje(arkiv, "Bageren");
    // A terminated employee's line as the archive reads it.
    const auto ophoert = [&](const std::string& cprNr) {
        ArkivLinje linje{cprNr, "", ""};
        // The state of the database is noted at the moment the line is made. ansat2 and ansat3
        // thus carry the state from before the loop, and what m_anden writes later is newer than
        // they are.
        linje.stand = platform::db::LaesStand(m_db.GetDatabase());
        return linje;
    };
    const ArkivLinje ansat2 = ophoert("0101010002");
    const ArkivLinje ansat3 = ophoert("0101010003");

    // A case is run as anden, slet, kontrol: the other workstation's change together with the
    // message it should lead to, the archive's deletion, and a look at what is left.
    struct Tilfaelde
    {
        const char* navn;
        std::function<void()> anden;
        std::function<ArkivSletning()> slet;
        ArkivSletning udfald;
        std::function<void()> kontrol;
    };
    const Tilfaelde tilfaelde[] = {
        {"employee made in the archived company",
         [&] {
             Anden("insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, feriekort) "
                   "values (?, ?, -1, -1, 0)",
                   {"0101010009", "22222222"});
             // The layer refuses the delete of a row added after the archive's look.
             m_messages.Expect("Virksomheden 22 22 22 22 Bageren kunne ikke slettes. Intet er "
                               "slettet.\n\nEn anden arbejdsstation har ændret "
                               "medarbejderens løndata (medarbejder 0101010009)");
         },
         [&] { return arkiv.SletFirma(bageren, &settings); }, ArkivSletning::Aendret,
         [&] {
             EXPECT_TRUE(m_messages.AllShown());
             // Two employees from the start and the one just inserted make 3, so the refused
             // deletion took none of them.
             EXPECT_EQ(Count("Medarbejdere", "se_nr", "22222222"), 3);
         }},
        {"company moved back",
         [&] {
             Anden("update Virksomhedsdata set ophoert = 0 where se_nr = ?", {"11111111"});
             m_messages.Expect("Virksomheden 11 11 11 11 Smeden er flyttet tilbage som aktiv "
                               "fra en anden arbejdsstation. Den er ikke slettet.");
         },
         [&] { return arkiv.SletFirma(smeden, &settings); },
         ArkivSletning::Aktiv,
         [&] {
             EXPECT_EQ(Firmaer("Smeden", false), 1);
             EXPECT_EQ(Count("Medarbejdere", "se_nr", "11111111"), 1);
             EXPECT_NE(settings.FindFirma("11111111"), nullptr);
         }},
        {"company deleted",
         [&] {
             // The previous case left Smeden active; now the row itself goes. Its employee stays,
             // since a company that is not found leads to no deletion at all.
             Anden("delete from Virksomhedsdata where navn = ?", {"Smeden"});
             m_messages.Expect("Virksomheden 11 11 11 11 Smeden findes ikke længere i arkivet");
         },
         [&] { return arkiv.SletFirma(smeden, &settings); }, ArkivSletning::Borte,
         [&] { EXPECT_EQ(Count("Medarbejdere", "se_nr", "11111111"), 1); }},
        {"employee moved back and paid",
         [&] {
             Anden("update Medarbejdere set stoppet = 0 where cpr_nr = ?", {"0101010002"});
             Anden("insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, feriekort) "
                   "values (?, ?, 0, 0, 0)",
                   {"0101010002", "22222222"});
             m_messages.Expect("Medarbejderen med CPR-nr 01 01 01-0002 er flyttet tilbage som "
                               "aktiv");
         },
         [&] { return arkiv.SletMedarbejder("22222222", ansat2); }, ArkivSletning::Aktiv,
         [&] { EXPECT_EQ(Count("Medarbejdere", "cpr_nr", "0101010002"), 2); }},
        {"employee deleted",
         [&] {
             // Takes both rows the previous case left for this employee, so the old line ansat2
             // has nothing to match.
             Anden("delete from Medarbejdere where cpr_nr = ?", {"0101010002"});
             m_messages.Expect("Medarbejderen med CPR-nr 01 01 01-0002 findes ikke længere");
         },
         [&] { return arkiv.SletMedarbejder("22222222", ansat2); }, ArkivSletning::Borte,
         [&] { EXPECT_EQ(Count("Medarbejdere", "cpr_nr", "0101010003"), 1); }},
        {"employee's row changed",
         [&] {
             // The row is still there and still terminated, so it is the older state in ansat3
             // that makes the deletion stop.
             Anden("update Medarbejdere set feriekort = -1 where cpr_nr = ?", {"0101010003"});
             m_messages.Expect("Medarbejderen med CPR-nr 01 01 01-0003 kunne ikke slettes. "
                               "Intet er slettet.\n\nEn anden arbejdsstation har ændret "
                               "medarbejderens løndata (medarbejder 0101010003)");
         },
         [&] { return arkiv.SletMedarbejder("22222222", ansat3); }, ArkivSletning::Aendret,
         [&] { EXPECT_EQ(Count("Medarbejdere", "cpr_nr", "0101010003"), 1); }},
        {"employee still terminated, as read again", [] {},
         [&] { return arkiv.SletMedarbejder("22222222", ophoert("0101010003")); },
         ArkivSletning::Slettet,
         [&] { EXPECT_EQ(Count("Medarbejdere", "cpr_nr", "0101010003"), 0); }},
        {"company still archived", [] {},
         [&] { return arkiv.SletFirma(Linje(arkiv, "Bageren"), &settings); },
         ArkivSletning::Slettet, [&] { EXPECT_EQ(Count("Virksomhedsdata", "navn", "Bageren"), 0); }},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        t.anden();
        EXPECT_EQ(t.slet(), t.udfald);
        t.kontrol();
        EXPECT_TRUE(m_messages.AllShown());
    }
    // The first six cases expect one message each; the last two delete on a freshly read line and
    // show none.
    EXPECT_EQ(m_messages.Shown().size(), 6u);
}

TEST_F(CArkivTest, AFailedCompanyDeletionKeepsRowsAndSettingsAndIsToldOnceWithItsCause)
{
    AddFirma("11111111", "Smeden", true);
    AddMedarbejder("0101010001", "11111111", true, true);
    AddMedarbejder("0101010001", "11111111", false, true);
    CSettings settings;
    settings.firmaer.push_back(std::make_unique<CFirmaSettings>("11111111"));
    // Three departments, so that an entry put back without its contents would show in the size
    // check below.
    for (int nr = 1; nr <= 3; ++nr)
        settings.FindFirma("11111111")->afdelinger.push_back(
            std::make_unique<CAfdSettings>(nr, "Afd " + std::to_string(nr)));
    const auto foer = Indhold();
    CArkiv arkiv(&m_db);
    const ArkivLinje smeden = Linje(arkiv, "Smeden");

    // SQLite's result code beside a piece of the text the user should read for it.
    const std::pair<int, const char*> aarsager[] = {
        {SQLITE_IOERR, "Disken med databasen meldte en fejl"},
        {SQLITE_FULL, "Disken med databasen er fuld"},
        {SQLITE_BUSY, "arbejdsstation"},
        {SQLITE_CORRUPT, "Databasefilen er beskadiget"},
    };
    // The first row deleted, and the commit.
    for (const char* hvor : {"DELETE FROM", "COMMIT"})
        for (const auto& [kode, aarsag] : aarsager)
        {
            SCOPED_TRACE(std::string(hvor) + " " + aarsag);
            m_messages.Expect("Virksomheden 11 11 11 11 Smeden kunne ikke slettes. Intet er "
                              "slettet.\n\n");
            {
                // The last two numbers say which matching step fails first and how many do: here
                // the first one, once. The plan ends with its block, so the checks after it run
                // undisturbed.
                platform::db::CPlannedStepFailure plan({hvor, "", kode, 1, 1});
                EXPECT_EQ(arkiv.SletFirma(smeden, &settings), ArkivSletning::Fejlet);
                // Shows that the planned step was really reached; otherwise an unrelated refusal
                // could pass for the expected one.
                EXPECT_EQ(platform::db::FailedSteps(), 1);
            }
            // Must stop the test on failure, since the next check takes the last shown message.
            ASSERT_TRUE(m_messages.AllShown());
            EXPECT_NE(m_messages.Shown().back().find(aarsag), std::string::npos)
                << m_messages.Shown().back();
            EXPECT_EQ(Indhold(), foer);
            ASSERT_NE(settings.FindFirma("11111111"), nullptr);
            EXPECT_EQ(settings.FindFirma("11111111")->afdelinger.size(), 3u);
        }
    // Two steps with four causes each give 8 runs, and each run tells the user once.
    EXPECT_EQ(m_messages.Shown().size(), 8u);

    // The same line as in the failed attempts now deletes the company, its employees and its
    // settings entry, so a failure leaves nothing behind that blocks a new try.
    EXPECT_EQ(arkiv.SletFirma(smeden, &settings), ArkivSletning::Slettet);
    EXPECT_EQ(settings.FindFirma("11111111"), nullptr);
    EXPECT_EQ(Count("Medarbejdere", "se_nr", "11111111"), 0);
}
