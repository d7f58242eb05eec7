#include "data/CSettings.h"
#include "companies/CFirmaListe.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/CompanyDbTest.h"
#include "platform/db/Aendring.h"

#include <optional>
#include <sqlite3.h>

class CFirmaListeTest : public CompanyDbTest
{
protected:
    void AddFirma(const std::string& se, const std::string& navn, bool ophoert = false)
    {
        CVirksomhedsdataTabel t(&m_db);
        CFirmaData f;
        f.se_nr = se;
        f.navn = navn;
        f.ophoert = ophoert;
        EXPECT_EQ(t.Write(f, true), 1);
    }
    /// The company of the name as the list reads it now.
    FirmaRaekke Vist(CFirmaListe& liste, const std::string& navn)
    {
        for (const FirmaRaekke& r : liste.Hent(1))
            if (r.navn == navn)
                return r;
        ADD_FAILURE() << navn;
        return {};
    }
    static std::vector<std::string> Navne(const std::vector<FirmaRaekke>& rows)
    {
        std::vector<std::string> navne;
        for (const auto& r : rows)
        {
            navne.push_back(r.navn);
        }
        return navne;
    }
};

TEST_F(CFirmaListeTest, NewCompaniesTakeTheFirstFreeNumber)
{
    CFirmaListe liste(&m_db);
    const auto first = liste.NytFirma();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->navn, "Nyt firma 1");
    EXPECT_EQ(first->seNr, "00000000");
    AddFirma("00000000", "Nyt firma 3");
    EXPECT_EQ(liste.NytFirma()->navn, "Nyt firma 2");
    EXPECT_EQ(liste.NytFirma()->navn, "Nyt firma 4");

    const auto rows = liste.Hent(1);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].seNr, "00000000");
    EXPECT_TRUE(liste.HasPlaceholderCompany());
    EXPECT_FALSE(liste.HasRealCompany());
}

TEST_F(CFirmaListeTest, CountsOnlyCurrentEmployeesThatHaveNotStopped)
{
    MakeMedarbejdere();
    AddFirma("11111111", "Bager");
    AddFirma("22222222", "Anker");
    AddFirma("33333333", "Cirkus");
    AddFirma("44444444", "Arkiveret", true);
    for (const char* cpr : {"0101010001", "0101010002", "0101010003"})
    {
        AddMedarbejder(cpr, "11111111", true, false);
        AddMedarbejder(cpr, "33333333", true, false);
    }
    AddMedarbejder("0101010004", "11111111", false, false);
    AddMedarbejder("0101010005", "33333333", true, true);
    AddMedarbejder("0101010006", "44444444", true, false);

    CFirmaListe liste(&m_db);
    auto rows = liste.Hent(1);
    EXPECT_EQ(Navne(rows), (std::vector<std::string>{"Anker", "Bager", "Cirkus"}));
    EXPECT_EQ(CFirmaListe::StatusTekst(rows),
              "3 virksomheder. 6 medarbejdere ialt (ekskl. ophørte)");
    // One of each is said in the singular; an empty list says what to do first.
    EXPECT_EQ(CFirmaListe::StatusTekst({FirmaRaekke{"11111111", "Anker", 1, {}}}),
              "1 virksomhed. 1 medarbejder ialt (ekskl. ophørte)");
    EXPECT_EQ(CFirmaListe::StatusTekst({}),
              "Der er ingen virksomheder endnu. Tryk \"Ny\" for at oprette den første.");
    EXPECT_TRUE(liste.HasRealCompany());
    EXPECT_FALSE(liste.HasPlaceholderCompany());

    // By count: counts 0, 3, 3 in name order; an equal count goes before the others.
    rows = liste.Hent(2);
    EXPECT_EQ(Navne(rows), (std::vector<std::string>{"Anker", "Cirkus", "Bager"}));
    rows = liste.Hent(0);
    EXPECT_EQ(Navne(rows), (std::vector<std::string>{"Bager", "Anker", "Cirkus"}));
    // Outside 0..2: by name.
    EXPECT_EQ(Navne(liste.Hent(7)), (std::vector<std::string>{"Anker", "Bager", "Cirkus"}));
}

TEST_F(CFirmaListeTest, DeletingOnePlaceholderCompanyKeepsTheOther)
{
    MakeMedarbejdere();
    CFirmaListe liste(&m_db);
    const auto ny1 = liste.NytFirma();
    ASSERT_TRUE(ny1);
    liste.NytFirma();
    AddFirma("11111111", "Bager");
    AddMedarbejder("0101010001", "11111111", true, false);

    EXPECT_EQ(liste.Slet(*ny1, nullptr), FirmaUdfald::Gjort);
    EXPECT_EQ(Navne(liste.Hent(1)), (std::vector<std::string>{"Bager", "Nyt firma 2"}));
    EXPECT_EQ(liste.Slet(Vist(liste, "Nyt firma 2"), nullptr), FirmaUdfald::Gjort);
    CSettings settings;
    settings.firmaer.push_back(std::make_unique<CFirmaSettings>("11111111"));
    EXPECT_EQ(liste.Slet(Vist(liste, "Bager"), &settings), FirmaUdfald::Gjort);
    EXPECT_TRUE(liste.Hent(1).empty());
    EXPECT_EQ(settings.FindFirma("11111111"), nullptr);
    EXPECT_EQ(Count("Medarbejdere", "se_nr", "11111111"), 0);
}

TEST_F(CFirmaListeTest, DeletesACompanyOnlyWithTheEmployeesTheListShowedWithIt)
{
    struct Case
    {
        const char* navn;
        /// What happens to the company's employees after the list read it.
        std::vector<std::string> imens;
        /// "" when the company is deleted; else the CPR number the refusal names first.
        const char* afvist;
    };
    // Another workstation wrote rows under the company after the list's look: the layer
    // refuses the delete and names the first employee whose rows changed.
    const Case cases[] = {
        {"nothing", {}, ""},
        {"a new pay period", {"insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                              "feriekort) values ('0101010001', '11111111', 0, 0, 0)"},
         "0101010001"},
        {"an employee stopped", {"update Medarbejdere set stoppet = -1"}, "0101010001"},
        {"an employee made", {"insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                              "feriekort) values ('0101010003', '11111111', -1, 0, 0)"},
         "0101010003"},
        {"an employee deleted", {"delete from Medarbejdere where cpr_nr = '0101010002'"},
         "0101010002"},
        {"an employee deleted and made again",
         {"delete from Medarbejdere where cpr_nr = '0101010001'",
          "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, feriekort) values "
          "('0101010001', '11111111', -1, 0, 0)"},
         "0101010001"},
        {"an employee moved in from another company",
         {"update Medarbejdere set se_nr = '11111111' where se_nr = '22222222'"},
         "0202020001"},
    };
    MakeMedarbejdere();
    CVirksomhedsdataTabel(&m_db).OpenTable();
    // The changes after the list read are another workstation's: this one's own stores are
    // never asked about.
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navn);
        Exec("delete from Virksomhedsdata");
        Exec("delete from Medarbejdere");
        AddFirma("11111111", "Bager");
        AddFirma("22222222", "Anker");
        AddMedarbejder("0101010001", "11111111", true, false);
        AddMedarbejder("0101010002", "11111111", true, true);
        AddMedarbejder("0202020001", "22222222", true, false);
        CFirmaListe liste(&m_db);
        const FirmaRaekke bager = Vist(liste, "Bager");
        EXPECT_EQ(bager.medarbejdere, 1);
        for (const std::string& sql : c.imens)
        {
            const platform::db::CAendring andenStation("den anden arbejdsstation", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute(sql);
        }
        const bool slettes = *c.afvist == '\0';
        if (!slettes)
            m_messages.Expect(std::string("Virksomheden 11 11 11 11 Bager kunne ikke slettes. "
                                          "Intet er ændret.\n\nEn anden arbejdsstation har "
                                          "ændret medarbejderens løndata (medarbejder ")
                              + c.afvist);
        EXPECT_EQ(liste.Slet(bager, nullptr),
                  slettes ? FirmaUdfald::Gjort : FirmaUdfald::IkkeSomVist);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(Count("Virksomhedsdata", "navn", "Bager"), slettes ? 0 : 1);
        EXPECT_EQ(Count("Medarbejdere", "se_nr", "11111111") == 0, slettes);
        // The list as it now stands shows the employees the next Slet deletes.
        if (!slettes)
        {
            EXPECT_EQ(liste.Slet(Vist(liste, "Bager"), nullptr), FirmaUdfald::Gjort);
        }
        EXPECT_EQ(Count("Medarbejdere", "se_nr", "11111111"), 0);
        EXPECT_EQ(Count("Virksomhedsdata", "navn", "Anker"), 1);
    }
}

TEST_F(CFirmaListeTest, AFailedDeleteKeepsEverything)
{
    AddFirma("11111111", "Bager");
    // A per-company table whose key column is missing makes the deletion fail.
    MakeTable("Tael", {{"x", platform::db::dbText, 10}});
    m_messages.Expect("Virksomheden 11 11 11 11 Bager kunne ikke slettes. Intet er ændret.");
    CFirmaListe liste(&m_db);
    CSettings settings;
    settings.firmaer.push_back(std::make_unique<CFirmaSettings>("11111111"));
    EXPECT_EQ(liste.Slet(Vist(liste, "Bager"), &settings), FirmaUdfald::Fejlet);
    EXPECT_EQ(liste.Hent(1).size(), 1u);
    EXPECT_NE(settings.FindFirma("11111111"), nullptr);
}

TEST_F(CFirmaListeTest, ArchivingHidesOnlyThatCompany)
{
    CFirmaListe liste(&m_db);
    liste.NytFirma();
    liste.NytFirma();
    AddFirma("11111111", "Bager");
    const FirmaRaekke bager = Vist(liste, "Bager");
    EXPECT_EQ(liste.Arkiver(Vist(liste, "Nyt firma 2")), FirmaUdfald::Gjort);
    // Another workstation's list archives the same company first.
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    CFirmaListe andenListe(&anden);
    EXPECT_EQ(andenListe.Arkiver(Vist(andenListe, "Bager")), FirmaUdfald::Gjort);
    EXPECT_EQ(Navne(liste.Hent(1)), (std::vector<std::string>{"Nyt firma 1"}));
    // Archived (or deleted) meanwhile: nothing is archived again, and that is told, once.
    m_messages.Expect("Virksomheden 11 11 11 11 Bager er ændret, efter listen blev læst");
    EXPECT_EQ(liste.Arkiver(bager), FirmaUdfald::IkkeSomVist);
    anden.CloseAll();
    CVirksomhedsdataTabel t(&m_db);
    EXPECT_EQ(t.CountActive(), 1);
}

TEST_F(CFirmaListeTest, TwoWorkstationsMakingANewCompanyGiveThemTwoNames)
{
    // Workstation A has read the names and is about to write its new company when B's
    // "Ny" comes: B waits for A's write lock and is refused, told; then B's next try takes
    // the next name. Chosen outside the lock, both were "Nyt firma 1", and nothing could
    // tell the two companies apart.
    CVirksomhedsdataTabel(&m_db).OpenTable();
    CLoenDatabase a;
    CLoenDatabase b;
    a.Open(m_db.GetName(), false, "");
    b.Open(m_db.GetName(), false, "");
    a.GetDatabase().SetBusyTimeout(50);
    b.GetDatabase().SetBusyTimeout(50);
    struct Kald
    {
        CLoenDatabase* b;
        bool koert = false;
        std::optional<FirmaRaekke> ny = std::nullopt;
    } kald{&b};
    // Runs B's "Ny" as A's insert of the new row is prepared.
    sqlite3_set_authorizer(
        a.GetDatabase().Handle(),
        [](void* data, int action, const char* table, const char*, const char*, const char*) {
            auto* k = static_cast<Kald*>(data);
            if (action == SQLITE_INSERT && table != nullptr
                && std::string(table) == "Virksomhedsdata" && !k->koert)
            {
                k->koert = true;
                k->ny = CFirmaListe(k->b).NytFirma();
            }
            return SQLITE_OK;
        },
        &kald);
    m_messages.Expect("Tabellen Virksomhedsdata kunne ikke skrives.\n\nEn anden arbejdsstation "
                      "skriver i databasen");
    const auto forste = CFirmaListe(&a).NytFirma();
    sqlite3_set_authorizer(a.GetDatabase().Handle(), nullptr, nullptr);
    EXPECT_TRUE(kald.koert);
    EXPECT_FALSE(kald.ny);
    ASSERT_TRUE(forste);
    EXPECT_EQ(forste->navn, "Nyt firma 1");
    const auto anden = CFirmaListe(&b).NytFirma();
    ASSERT_TRUE(anden);
    EXPECT_EQ(anden->navn, "Nyt firma 2");
    EXPECT_EQ(Count("Virksomhedsdata", "navn", "Nyt firma 1"), 1);
    EXPECT_EQ(Count("Virksomhedsdata", "navn", "Nyt firma 2"), 1);
    a.CloseAll();
    b.CloseAll();
}
