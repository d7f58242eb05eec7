#include "data/CSettings.h"
#include "companies/CFirmaOplysninger.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/CompanyDbTest.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"

#include "platform/db/StepFailure.h"

#include <sqlite3.h>

class FirmaFerieordningTest : public CompanyDbTest
{
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        CVirksomhedsdataTabel firmaer(&m_db);
        CFirmaData f;
        f.se_nr = f.cvr_nr = kSe;
        f.navn = "Bager";
        EXPECT_EQ(firmaer.Write(f, true), 1);
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        ASSERT_EQ(CMedarbejdereExtraTabel(&m_db).CreateTable(), 1);
        // A has FerieKonto, B has stopped and has no extra row, C has holiday cards.
        AddEmployee("0101010001", false, "33088566");
        AddEmployee("0101010002", true, "");
        AddEmployee("0101010003", false, "egen");
    }
    void AddEmployee(const std::string& cpr, bool stoppet, const std::string& ordning)
    {
        CMedarbejdereTabel tabel(&m_db);
        CMedarbejderData m;
        m.Clear();
        m.cpr_nr = cpr;
        m.se_nr = kSe;
        m.nyeste = true;
        m.stoppet = stoppet;
        ASSERT_TRUE(tabel.Save(m, true));
        if (!ordning.empty())
        {
            CMedarbejdereExtraTabel extra(&m_db);
            CMedarbejdereExtraData e;
            e.SetFromMedarbejder(m);
            e.feriepengeUdbetaler = ordning;
            ASSERT_TRUE(extra.Save(e, true));
        }
    }
    std::string Ordning(const std::string& cpr)
    {
        std::string udbetaler;
        EXPECT_TRUE(CMedarbejdereExtraTabel(&m_db).GetFeriepengeUdbetaler(kSe, cpr, udbetaler));
        return udbetaler;
    }

    static inline const std::string kSe = "12345678";
    CSettings m_settings;
};

TEST_F(FirmaFerieordningTest, ANewSchemeIsOfferedToEveryCurrentEmployee)
{
    CFirmaOplysninger core(&m_db, &m_settings, nullptr, kSe);
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    EXPECT_EQ(f.ordning, 0);
    f.ordning = 1;
    m_messages.Expect("1 medarbejder har en anden feriepenge-ordning end den angivne\n\n\n"
                      "Skal alle medarbejdere opdateres med den valgte feriepenge-ordning?",
                      platform::ui::Answer::Yes);
    m_messages.Expect("Medarbejderne blev opdateret med den valgte feriepenge-ordning");
    ASSERT_TRUE(core.Ok(f));
    EXPECT_TRUE(m_messages.AllShown());

    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.feriepengeUdbetaler, "egen");
    EXPECT_TRUE(firma.feriekort);
    for (const char* cpr : {"0101010001", "0101010002", "0101010003"})
    {
        SCOPED_TRACE(cpr);
        EXPECT_EQ(Ordning(cpr), "egen");
    }
    EXPECT_EQ(Count("Medarbejdere", "feriekort", "-1"), 3);

    // Everyone has the scheme now: nothing is asked.
    core.UpdateEmployeeSchemes("egen", true);
    EXPECT_EQ(m_messages.Shown().size(), 2u);
}

TEST_F(FirmaFerieordningTest, NoLeavesTheEmployeesAsTheyAre)
{
    CFirmaOplysninger core(&m_db, &m_settings, nullptr, kSe);
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    f.ordning = 2; // the first holiday fund
    m_messages.Expect("2 medarbejdere har en anden feriepenge-ordning", platform::ui::Answer::No);
    ASSERT_TRUE(core.Ok(f));
    EXPECT_EQ(Ordning("0101010001"), "33088566");
    EXPECT_EQ(Ordning("0101010002"), "");
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.feriepengeUdbetaler, "31378028");
}

TEST_F(FirmaFerieordningTest, OpenEditsAreStoredFirstAndAnUnstoredOneStopsTheUpdate)
{
    // The application's side: what the open screens did, in order.
    struct Skaerme : IFirmaNotifikation
    {
        void SaveSettings() override {}
        void OnCompanySeNrChanged(const std::string&, const std::string&) override {}
        void OnCompanyChanged(const std::string&) override {}
        bool StoreOpenEdits(const std::string& seNr) override
        {
            skridt.push_back("gem " + seNr);
            return gemmer;
        }
        void OnEmployeesChanged(const std::string& seNr) override
        {
            skridt.push_back("vis " + seNr);
        }
        bool gemmer = false;
        std::vector<std::string> skridt;
    } skaerme;
    CFirmaOplysninger core(&m_db, &m_settings, &skaerme, kSe);
    ASSERT_TRUE(core.Load());

    m_messages.Expect("Skal alle medarbejdere opdateres", platform::ui::Answer::Yes);
    m_messages.Expect("Medarbejderne er ikke opdateret med den valgte feriepenge-ordning, da "
                      "ændringerne i et åbent vindue ikke kunne gemmes.");
    core.UpdateEmployeeSchemes("egen", true);
    EXPECT_EQ(skaerme.skridt, (std::vector<std::string>{"gem " + kSe}));
    EXPECT_EQ(Ordning("0101010001"), "33088566");

    skaerme.gemmer = true;
    skaerme.skridt.clear();
    m_messages.Expect("Skal alle medarbejdere opdateres", platform::ui::Answer::Yes);
    m_messages.Expect("Medarbejderne blev opdateret");
    core.UpdateEmployeeSchemes("egen", true);
    EXPECT_EQ(skaerme.skridt, (std::vector<std::string>{"gem " + kSe, "vis " + kSe}));
    EXPECT_EQ(Ordning("0101010001"), "egen");
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(FirmaFerieordningTest, AnExtraRowThatCannotBeReadChangesNoEmployee)
{
    CFirmaOplysninger core(&m_db, &m_settings, nullptr, kSe);
    ASSERT_TRUE(core.Load());
    // A's extra row cannot be read by the count, or by the update once the user has said
    // yes. Taken for a missing row, the failure was counted as "no scheme", and the update
    // gave A a second row.
    const platform::db::StepFailure fejl{"MedarbejdereExtra", "0101010001", SQLITE_IOERR, 1, 1};
    for (const bool iOptaellingen : {true, false})
    {
        SCOPED_TRACE(iOptaellingen ? "count" : "update");
        if (iOptaellingen)
        {
            platform::db::PlanStepFailure(fejl);
            m_messages.Expect("Medarbejdernes feriepenge-ordninger kunne ikke læses. Ingen "
                              "medarbejdere er opdateret.\n\nÅrsag:\nDisken med databasen "
                              "meldte en fejl.");
        }
        else
        {
            m_messages.Expect("Skal alle medarbejdere opdateres", platform::ui::Answer::Yes,
                              [&] { platform::db::PlanStepFailure(fejl); });
            m_messages.Expect("Tabellen MedarbejdereExtra kunne ikke læses. Disken med "
                              "databasen meldte en fejl.");
            m_messages.Expect("Medarbejderne kunne ikke opdateres med den valgte "
                              "feriepenge-ordning.");
        }
        core.UpdateEmployeeSchemes("egen", true);
        EXPECT_EQ(platform::db::FailedSteps(), 1);
        platform::db::PlanStepFailure(std::nullopt);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(Count("MedarbejdereExtra", "cpr_nr", "0101010001"), 1);
        EXPECT_EQ(Ordning("0101010001"), "33088566");
        EXPECT_EQ(Count("MedarbejdereExtra", "cpr_nr", "0101010002"), 0);
        EXPECT_EQ(Count("Medarbejdere", "feriekort", "-1"), 0);
    }
}
