#include "holiday/CFerieKontoBeloeb.h"
#include "platform/db/Aendring.h"

#include "holiday/CFerieregnskabTabel.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskrift.h"

#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "holiday/FerieTestSupport.h"

#include <utility>
#include "data/Numre.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

class FerieKontoBeloebTest : public testsupport::DatabaseTest
{
protected:
    FerieKontoBeloebTest() : m_medarbejdere(&m_db), m_extra(&m_db), m_regnskab(&m_db)
    {
        m_medarbejdere.CreateTable();
        m_extra.CreateTable();
        m_regnskab.CreateTable();
        CFirmaData firma = testsupport::MakeFirma(kSeA, "Bageriet");
        firma.feriebetalingslinje = "+71<123>";
        testsupport::AddFirma(m_db, firma);
    }

    /// A closed pay row ending on the date; ordning "-" stands for no extra row at all.
    void AddRow(const std::string& cpr, const CDateTime& slut, double bogfFerie,
                const std::string& ordning, const CDateTime& ophoer = {}, int afloenForm = 0)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, false, slut);
        m.bogf_ferie = bogfFerie;
        m.ophoerdato = ophoer;
        m.afloen_form = afloenForm;
        ASSERT_TRUE(m_medarbejdere.Save(m, true));
        if (ordning == "-")
            return;
        CMedarbejdereExtraData extra;
        extra.SetFromMedarbejder(m);
        extra.nyeste = false;
        extra.feriepengeUdbetaler = ordning;
        ASSERT_TRUE(m_extra.Save(extra, true));
    }

    /// 5.000,00 left of accrual year 2021.
    void AddBalance2021(const std::string& cpr)
    {
        CFerieregnskabData r;
        r.cpr_nr = cpr;
        r.se_nr = kSeA;
        r.aar = 2021;
        r.godtg = 5000;
        ASSERT_EQ(m_regnskab.WriteRow(r, true), 1);
    }

    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CFerieregnskabTabel m_regnskab;
};

TEST_F(FerieKontoBeloebTest, MonthAndDeadlines)
{
    CFerieKontoBeloeb b(&m_db, kSeA);
    b.ChooseStartMonth(CDateTime(2022, 3, 14));
    EXPECT_EQ(b.MaanedTekst(), "februar 2022");
    b.ChooseStartMonth(CDateTime(2022, 3, 15));
    EXPECT_EQ(b.MaanedTekst(), "marts 2022");
    const struct
    {
        CDateTime today;
        const char* frist1;
        const char* frist2;
    } cases[] = {
        {CDateTime(2021, 12, 20), "31. december", "15. januar 2022"},
        {CDateTime(2024, 2, 20), "29. februar", "15. marts"},
        {CDateTime(2020, 8, 20), "Før ny ferielov", "Før ny ferielov"},
    };
    for (const auto& c : cases)
    {
        b.ChooseStartMonth(c.today);
        b.Recalculate();
        EXPECT_EQ(b.Frist1(), c.frist1);
        EXPECT_EQ(b.Frist2(), c.frist2);
    }
    b.ChooseStartMonth(CDateTime(2022, 1, 5));
    EXPECT_EQ(b.MaanedTekst(), "december 2021");
    b.NextMonth();
    EXPECT_EQ(b.MaanedTekst(), "januar 2022");
}

TEST_F(FerieKontoBeloebTest, FerieKontoRowsByDayAndResignedBalanceOnce)
{
    AddRow("0101801235", CDateTime(2022, 10, 15), 100.005, "33088566");
    AddRow("0202802345", CDateTime(2022, 10, 16), 200, "");
    AddRow("0303803456", CDateTime(2022, 10, 31), 300, "-");
    AddRow("0404804567", CDateTime(2022, 10, 31), 999, "egen");
    AddRow("0505805678", CDateTime(2022, 10, 31), 999, "31378028");
    // A salaried employee resigning in October with two FerieKonto pay rows and 5.000,00
    // left of accrual year 2021; an hourly-paid one adds no balance.
    AddBalance2021("0606806789");
    AddRow("0606806789", CDateTime(2022, 10, 14), 50, "33088566", CDateTime(2022, 10, 20));
    AddRow("0606806789", CDateTime(2022, 10, 20), 50, "33088566", CDateTime(2022, 10, 20));
    AddBalance2021("0707807890");
    AddRow("0707807890", CDateTime(2022, 10, 20), 70, "33088566", CDateTime(2022, 10, 20), 1);

    CFerieKontoBeloeb b(&m_db, kSeA);
    b.ChooseStartMonth(CDateTime(2022, 10, 20));
    b.Recalculate();
    EXPECT_DOUBLE_EQ(b.Til15(), 150.01);
    EXPECT_DOUBLE_EQ(b.Efter15(), 200 + 300 + 50 + 70);
    EXPECT_DOUBLE_EQ(b.Fratraadt(), 5000.0);
    EXPECT_DOUBLE_EQ(b.IAlt(), 5150.01);

    std::ostringstream text;
    CUdskrift writer(nullptr, false, 80);
    writer.SetTextFile(&text);
    int page = 1;
    b.Draw(writer, page, 1);
    for (const char* want : {"Betaling til FerieKonto for oktober 2022", "11 11 11 11   Bageriet",
                             "31. oktober", "5.150,01", "15. november", "+71<123>"})
        EXPECT_NE(text.str().find(want), std::string::npos) << want << "\n" << text.str();
}

TEST_F(FerieKontoBeloebTest, PaymentLineIsStoredTrimmedOnlyWhenChanged)
{
    CFerieKontoBeloeb b(&m_db, kSeA);
    CVirksomhedsdataTabel firmaer(&m_db);
    CFerieKontoTekster felter;
    ASSERT_TRUE(b.LaesTekster(felter));
    felter.betalingslinje = "  +71<999>  ";
    felter.mailInfo = "info@bageriet.dk";
    EXPECT_EQ(b.SaveCompanyText(felter), Raekkeudfald::Gjort);
    CFirmaData firma;
    ASSERT_TRUE(firmaer.ReadBySeNr(kSeA, &firma));
    EXPECT_EQ(firma.feriebetalingslinje, "+71<999>");
    EXPECT_EQ(firma.mailadr, "info@bageriet.dk");
    // The fields show the texts as stored.
    EXPECT_EQ(felter, (CFerieKontoTekster{"+71<999>", "info@bageriet.dk"}));
}

TEST_F(FerieKontoBeloebTest, ATextChangedHereAndElsewhereIsRefusedAndToldAnotherIsKept)
{
    CFerieKontoBeloeb b(&m_db, kSeA);
    CFerieKontoTekster felter;
    ASSERT_TRUE(b.LaesTekster(felter));
    EXPECT_EQ(felter.betalingslinje, "+71<123>");
    const auto elsewhere = [this](const std::string& sql) {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute(sql, {kSeA});
        }
        anden.CloseAll();
    };
    const auto stored = [this] {
        CFirmaData firma;
        EXPECT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSeA, &firma));
        return std::make_pair(firma.feriebetalingslinje, firma.mailadr);
    };
    // A text only this screen changed is stored beside another workstation's change of the
    // other, which the form then shows.
    elsewhere("update Virksomhedsdata set mailadr = 'a@b.dk' where se_nr = ?");
    felter.betalingslinje = "+71<456>";
    EXPECT_EQ(b.SaveCompanyText(felter), Raekkeudfald::Gjort);
    EXPECT_EQ(stored(), std::make_pair(std::string("+71<456>"), std::string("a@b.dk")));
    EXPECT_EQ(felter, (CFerieKontoTekster{"+71<456>", "a@b.dk"}));
    // The payment line left as shown writes nothing; the mail text changed here and there
    // is refused and told, and neither is written over. The typed mail text stays; the line
    // shows what is stored.
    elsewhere("update Virksomhedsdata set feriebetalingslinje = 'B-linje', mailadr = 'c@d.dk' "
              "where se_nr = ?");
    felter.betalingslinje = " +71<456> ";
    felter.mailInfo = "info@bageriet.dk";
    m_messages.Expect("Feltet «Mail-adresse / info-felt» er ændret fra en anden arbejdsstation");
    EXPECT_EQ(b.SaveCompanyText(felter), Raekkeudfald::Fejlet);
    EXPECT_TRUE(m_messages.AllShown());
    // By the field's label, with what the user typed and what is stored now.
    ASSERT_FALSE(m_messages.Shown().empty());
    EXPECT_NE(m_messages.Shown().back().find("Mail-adresse / info-felt: du har skrevet "
                                             "\"info@bageriet.dk\"; gemt er nu \"c@d.dk\""),
              std::string::npos)
        << m_messages.Shown().back();
    EXPECT_EQ(stored(), std::make_pair(std::string("B-linje"), std::string("c@d.dk")));
    EXPECT_EQ(felter, (CFerieKontoTekster{"B-linje", "info@bageriet.dk"}));
    // Stored again once told, it is the user's choice.
    EXPECT_EQ(b.SaveCompanyText(felter), Raekkeudfald::Gjort);
    EXPECT_EQ(stored(), std::make_pair(std::string("B-linje"), std::string("info@bageriet.dk")));
    // Stored once, the text is not written again while it stays.
    elsewhere("update Virksomhedsdata set mailadr = 'e@f.dk' where se_nr = ?");
    EXPECT_EQ(b.SaveCompanyText(felter), Raekkeudfald::Gjort);
    EXPECT_EQ(stored().second, "e@f.dk");

    // A company deleted elsewhere is said to be gone, and gets no row.
    elsewhere("delete from Virksomhedsdata where se_nr = ?");
    m_messages.Expect("Virksomheden findes ikke længere");
    felter.betalingslinje = "+71<999>";
    EXPECT_EQ(b.SaveCompanyText(felter), Raekkeudfald::Borte);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(CVirksomhedsdataTabel(&m_db).Exists(kSeA));
}

TEST_F(FerieKontoBeloebTest, ARowWhoseSchemeOrBalanceCannotBeReadIsLeftOutAndNamedOnce)
{
    AddRow("0101801235", CDateTime(2022, 10, 20), 100, "33088566");
    AddRow("0202802345", CDateTime(2022, 10, 20), 200, "33088566");
    // A resigning salaried employee whose 2021 balance counts.
    AddBalance2021("0303803456");
    AddRow("0303803456", CDateTime(2022, 10, 20), 300, "33088566", CDateTime(2022, 10, 20));
    const struct
    {
        const char* cpr;
        const char* statement;
        double efter15;
        double fratraadt;
    } cases[] = {
        // Its scheme cannot be read: not taken for the default, FerieKonto, nor for none.
        {"0202802345", "from MedarbejdereExtra", 100 + 300, 5000},
        // Its balance cannot be read: neither its pay nor a short balance counts.
        {"0303803456", "from Ferieregnskab", 100 + 200, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.statement);
        CFerieKontoBeloeb b(&m_db, kSeA);
        b.ChooseStartMonth(CDateTime(2022, 10, 20));
        m_messages.Expect(std::string(CMedarbejdereTabel::kLaesefejlUfuldstaendig) +
                          "\n\nIkke medregnet på grund af en fejl:\n" +
                          numre::FormatCprNr(c.cpr) + "  Søren Ærø\n\nÅrsag:\nDisken med "
                          "databasen meldte en fejl.");
        const std::size_t shown = m_messages.Shown().size();
        {
            platform::db::CPlannedStepFailure fejl({c.statement, c.cpr, SQLITE_IOERR});
            b.Recalculate();
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_messages.Shown().size(), shown + 1);
        EXPECT_DOUBLE_EQ(b.Efter15(), c.efter15);
        EXPECT_DOUBLE_EQ(b.Fratraadt(), c.fratraadt);
    }
}

} // namespace
