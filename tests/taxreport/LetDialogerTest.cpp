/*
 * Exercises the dialogs around the income report without any window: the setup of the company
 * number, the list of included pay periods, and the requests for tax cards. The fixture stores two
 * companies and creates the tables; Save adds pay rows and Report adds a report with its
 * companies. A test stores its pay rows and report first and then builds the dialog class, which
 * reads them from the database. Changes are made through the class's own calls, and Ok stores
 * them, after which the tables or settings are checked.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "taxreport/CHentSkattekort.h"
#include "taxreport/CLetOpsaetning.h"
#include "taxreport/CLetloenTabeller.h"
#include "taxreport/CMedtagneLoenperioder.h"

#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{
class LetDialogerTest : public testsupport::DatabaseTest
{
protected:
    // The companies are written here because both the setup dialog's list and the reports build on
    // them; employees and reports are left to each test.
    LetDialogerTest()
    {
        CVirksomhedsdataTabel firmaer(&m_db);
        firmaer.CreateTable();
        for (const char* se : {"12345678", "87654321"})
        {
            CFirmaData firma;
            firma.se_nr = se;
            firma.navn = std::string("Firma ") + se;
            EXPECT_EQ(firmaer.Write(firma, true), 1);
        }
        m_medarbejdere.CreateTable();
        CLetloendataTabel(&m_db).CreateTable();
        CLetloenSEdataTabel(&m_db).CreateTable();
        CLetloenCPRdataTabel(&m_db).CreateTable();
    }
    void Save(const char* se, const char* cpr, const char* navn, const char* nr,
              CDateTime start, CDateTime slut, CDateTime disp, bool nyeste = true)
    {
        // Every row earns 1000, so the total income in a test is simply the number of included
        // rows times 1000.
        CMedarbejderData m = testsupport::MakeMedarbejder(se, cpr, nyeste, slut);
        m.navn = navn;
        m.medarbnr = nr;
        m.startdato = start;
        m.dispdato = disp;
        m.a_indkomst = 1000;
        ASSERT_TRUE(m_medarbejdere.Save(m, true)) << m_medarbejdere.GetSaveError();
    }
    // Returns the id of the new report. The company rows refer to it by that id, so the report
    // must be saved and read back before they can be written.
    int Report(int brugdato, std::vector<const char*> firmaer)
    {
        CLetloendataTabel tabel(&m_db);
        CLetloendataData row;
        row.hovedident = "x";
        row.brugdato = brugdato;
        row.start = CDateTime(2026, 11, 1);
        row.slut = CDateTime(2026, 11, 30);
        EXPECT_TRUE(tabel.Save(row, true));
        // Takes the last row of the list as the one just saved.
        const int id = tabel.ReadMode(false).back().id;
        CLetloenSEdataTabel se(&m_db);
        for (const char* f : firmaer)
            EXPECT_TRUE(se.Save({id, f, ""}, true));
        return id;
    }

    CSettings m_settings;
    CMedarbejdereTabel m_medarbejdere{&m_db};
};
} // namespace

TEST_F(LetDialogerTest, SetupStoresEightDigitsOfTheModeOnly)
{
    int gemt = 0;
    m_settings.sEindkomstSeNr = "87654321";
    // The callback counts how often the settings are saved. The true selects the LetLøn number;
    // the dialog at the end of the test is built with false and works on the eIndkomst number.
    CLetOpsaetning let(&m_db, &m_settings, true, [&] { ++gemt; });
    EXPECT_EQ(let.GetTitel(), "LetLøn opsætning");
    ASSERT_EQ(let.GetFirmaer().size(), 2u);
    EXPECT_EQ(let.GetFirmaer()[0], "12 34 56 78  Firma 12345678");

    m_messages.Expect("SE-nummeret skal bestå af otte cifre!");
    EXPECT_FALSE(let.Ok("1234567", false));
    // Everything but digits is dropped and the first eight are kept: 12-34-56-78-9 gives 12345678,
    // and the 9 is ignored. Seven digits, as above, are too few.
    EXPECT_TRUE(let.Ok("12-34-56-78-9", false));
    EXPECT_EQ(m_settings.sLetSeNr, "12345678");
    EXPECT_EQ(gemt, 1);
    // A line picked from the list also works: its first eight digits are the number, and the
    // digits in the company's name come after them.
    EXPECT_TRUE(let.Ok(let.GetFirmaer()[0], false)); // unchanged: nothing written
    EXPECT_EQ(gemt, 1);
    // The number is the same, but the flag is changed from false to true, so there is something to
    // save again.
    EXPECT_TRUE(let.Ok("12345678", true));
    EXPECT_EQ(gemt, 2);
    EXPECT_EQ(m_settings.sEindkomstSeNr, "87654321");

    CLetOpsaetning eindkomst(&m_db, &m_settings, false, {});
    EXPECT_EQ(eindkomst.GetStartTekst(), "87 65 43 21  Firma 87654321");
}

TEST_F(LetDialogerTest, IncludedPeriodsOfTheReportsCompanies)
{
    const CDateTime s(2026, 11, 1), e(2026, 11, 30);
    // Three rows in two groups by disposal date: B alone on 28 November, and A on 1 December in
    // both companies.
    Save("12345678", "0101801111", "A", "1", s, e, CDateTime(2026, 12, 1));
    Save("87654321", "0101801111", "A", "1", s, e, CDateTime(2026, 12, 1));
    Save("12345678", "0202802222", "B", "2", s, e, CDateTime(2026, 11, 28));
    const int id = Report(1, {"12345678", "87654321"});
    const CMedtagneLoenperioder perioder(&m_db, id);
    ASSERT_EQ(perioder.GetGrupper().size(), 2u);
    EXPECT_EQ(perioder.GetGrupper()[0].disp, CDateTime(2026, 11, 28));
    EXPECT_EQ(perioder.GetGrupper()[1].seNumre.size(), 2u);
    // The rows of 1 December count too, although the report ends on 30 November: their pay period
    // lies within it.
    EXPECT_EQ(perioder.GetAntalIalt(), 3);
    EXPECT_DOUBLE_EQ(perioder.GetAIndkomstIalt(), 3000);

    const int kunA = Report(1, {"12345678"});
    // With only the first company in the report, its A and B remain and the row of 87654321 drops
    // out.
    EXPECT_EQ(CMedtagneLoenperioder(&m_db, kunA).GetAntalIalt(), 2);
}

TEST_F(LetDialogerTest, TaxCardRequests)
{
    const CDateTime s(2026, 11, 1), e(2026, 11, 30);
    Save("12345678", "0202802222", "Bo", "12", s, e, e);
    // Same name and stored last, yet expected first below: with equal names the lower CPR number
    // leads.
    Save("12345678", "0101801111", "Bo", "9", s, e, e);
    const int id = Report(0, {"12345678"});
    CHentSkattekort hent(&m_db, id, "12345678", true);
    ASSERT_EQ(hent.GetAntal(), 2);
    EXPECT_EQ(hent.Kolonner(0)[0], "01 01 80-1111");
    // Without a card type: no current card and the pay row's start as default date.
    EXPECT_EQ(hent.RaekkerUdenKort().size(), 2u);
    EXPECT_EQ(hent.Kolonner(0)[4], "");
    EXPECT_EQ(hent.Kolonner(0)[5], "01-11-2026");
    hent.Sorter(1);
    // Employee numbers sort as numbers, so 9 comes before 12; as text it would be the other way
    // round.
    EXPECT_EQ(hent.Kolonner(0)[1], "9");

    hent.SetKind({0}, 0, true);
    hent.SetKind({1}, 2, true);
    // The two rows have kinds 0 and 2, and -2 says that the selection has no kind in common.
    EXPECT_EQ(hent.FaellesKind({0, 1}), -2);
    // One re-request in the selection is enough to close the date field for both rows.
    EXPECT_FALSE(hent.DatoAktiv({0, 1}));
    EXPECT_EQ(hent.Kolonner(0)[5], "01-11-2026");
    // A re-request needs no use-from date.
    hent.SetDato({1}, CDateTime());
    EXPECT_TRUE(hent.ManglerDato().empty());
    hent.SetDato({0}, CDateTime());
    m_messages.Expect("Anvendelsesdatoen mangler for 1 medarbejder,");
    EXPECT_FALSE(hent.Ok());
    hent.SetDato({0}, CDateTime(2026, 12, 1, 13, 0, 0));
    ASSERT_TRUE(hent.Ok());
    CLetloenCPRdataTabel cpr(&m_db);
    auto rows = cpr.ReadCompany(id, "12345678");
    ASSERT_EQ(rows.size(), 2u);

    // Unchecking a stored request deletes its row.
    CHentSkattekort igen(&m_db, id, "12345678", true);
    // The rows were stored with kinds 0 and 2, but unticking with kind 0 clears both.
    igen.SetKind({0, 1}, 0, false);
    ASSERT_TRUE(igen.Ok());
    EXPECT_TRUE(cpr.ReadCompany(id, "12345678").empty());
}

TEST_F(LetDialogerTest, TaxCardRequestsTakeThisWorkstationsOwnStoresAsShown)
{
    const CDateTime s(2026, 11, 1), e(2026, 11, 30);
    Save("12345678", "0101801111", "Bo", "9", s, e, e);
    const int id = Report(0, {"12345678"});
    CHentSkattekort aaben(&m_db, id, "12345678", true);
    // The dialog opened a second time on this workstation stores a request first.
    CHentSkattekort anden(&m_db, id, "12345678", true);
    anden.SetKind({0}, 0, true);
    ASSERT_TRUE(anden.Ok());
    // The open dialog still holds the employee as having no request. As the row comes from its own
    // workstation, the store goes through, where another station's change would be refused.
    aaben.SetKind({0}, 1, true);
    EXPECT_TRUE(aaben.Ok());
    const auto rows = CLetloenCPRdataTabel(&m_db).ReadCompany(id, "12345678");
    // One row with kind 1: the later store changed the existing request instead of adding a
    // second.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].skattekort, 1);
}
