/*
 * Tests the dialog that collects the pay of several companies into one delivery file for Nets,
 * against a real database. The tests write companies and pay rows first, open the dialog on them
 * and set the period to April 2025, which holds the rows' date. Building gives a delivery, with
 * the file's text and a printable list, or nothing and a message that says why. Some tests stop at
 * the built delivery, while others go on to the written file, through the file picker or straight
 * to a path. Expected messages are registered before the call that shows them.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CDatoVaelger.h"
#include "payments/ui/CNetsEksportDlg.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <algorithm>
#include <wx/listctrl.h>

using platform::CDateTime;

namespace
{

// Supplies the companies, pay rows and period the tests share. The helpers use ASSERT, which on
// failure leaves only the helper; the test itself goes on.
class NetsEksportDlgTest : public AppFixture
{
protected:
    // pbsdata makes the company count as the supplier, and pbs puts it in the dialog's list of
    // companies to pay for. The tests need one of each before anything can be built.
    void Firma(const char* seNr, const char* navn, bool pbs, bool pbsdata)
    {
        CVirksomhedsdataTabel tabel(m_app.GetDatabase());
        CFirmaData f;
        f.se_nr = seNr;
        f.navn = navn;
        f.pbs = pbs;
        f.pbsdata = pbsdata;
        f.regnr = "1234";
        f.konto = "0001234567";
        ASSERT_EQ(tabel.Write(f, true), 1);
    }
    /// Ærlig's pay of 100 kr. on 7 April 2025 in company 22222222, to reg. 7 and konto
    /// (or another's, as given).
    void Raekke(const char* konto, const char* seNr = "22222222",
                const char* cprNr = "0101801234", const char* navn = "Ærlig",
                double udbetaling = 100.0)
    {
        CMedarbejderData r;
        r.se_nr = seNr;
        r.cpr_nr = cprNr;
        r.navn = navn;
        r.dispdato = CDateTime(2025, 4, 7);
        r.udbetaling = udbetaling;
        r.reg_nr = "7";
        r.bankkonti = konto;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(r, true));
    }
    /// The dialog with the period 1-30 April 2025.
    void April(CNetsEksportDlg& dlg)
    {
        dynamic_cast<CDatoVaelger*>(dlg.FindWindow(CNetsEksportDlg::ID_FRA))
            ->SetValue(wxDateTime(1, wxDateTime::Apr, 2025));
        dynamic_cast<CDatoVaelger*>(dlg.FindWindow(CNetsEksportDlg::ID_TIL))
            ->SetValue(wxDateTime(30, wxDateTime::Apr, 2025));
    }
};

} // namespace

TEST_F(NetsEksportDlgTest, ListsSuppliersAndParticipantsAndBuildsTheDelivery)
{
    {
        // Opened while the database has no companies, so there is no supplier to find. It is gone
        // before the companies are added.
        CNetsEksportDlg ingen(m_app.GetDatabase(), m_app.GetSettings());
        m_messages.Expect("mindst en virksomhed");
        EXPECT_FALSE(ingen.HasSupplier());
    }
    Firma("11111111", "Leverandør", false, true);
    Firma("22222222", "Bager", true, false);
    Raekke("98765");

    CNetsEksportDlg dlg(m_app.GetDatabase(), m_app.GetSettings(), m_frame);
    EXPECT_TRUE(dlg.HasSupplier());
    ASSERT_EQ(dlg.GetCompanies()->GetItemCount(), 1);
    April(dlg);
    auto ud = dlg.Build();
    ASSERT_TRUE(ud.has_value());
    // The row's values padded with zeros: reg. 7 becomes 0007, account 98765 fills ten digits, and
    // 100 kr. is written as 10000 øre in twelve digits.
    EXPECT_NE(ud->fil.find("OS510" "0007" "0000098765" "000000010000"), std::string::npos);
    EXPECT_NE(ud->fil.find("OS9290000" "0000000001"), std::string::npos);
    ASSERT_EQ(ud->liste.size(), 1u);
    // The list line is separated by tabs and carries the same payment in readable form, with the
    // date 7 April as 7.4.
    EXPECT_EQ(ud->liste[0], "22 22 22 22\t01 01 80-1234\tÆrlig\t7.4\tLøn\t100,00");

    // Excluded, the company leaves nothing to pay: no delivery (nor its list), one message.
    dlg.GetCompanies()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Works on the selected rows, so the selection has to be made first.
    dlg.MarkSelected(false);
    m_messages.Expect("Der er ingen betalinger i perioden for de medtagne virksomheder. Der er "
                      "ikke dannet nogen fil.");
    EXPECT_FALSE(dlg.Build().has_value());
    m_messages.Expect("Der er ingen betalinger i perioden for de medtagne virksomheder. Der er "
                      "ikke dannet nogen liste.");
    dlg.PrintList();
    EXPECT_TRUE(m_messages.AllShown());

    const auto fil = m_folder.File("kvittering.txt");
    // A file that starts like a delivery but holds no complete record. The receipt dialog opens
    // all the same and gives the reason as its text.
    ASSERT_TRUE(platform::file::WriteAllReplacing(fil, "OS10\r\n"));
    CNetsKvitteringDlg kvittering(fil.string(), m_frame);
    EXPECT_EQ(kvittering.GetText(),
              "Kvitteringen kan ikke læses, eller overholder ikke formatet. Er filen fra Nets?");
}

TEST_F(NetsEksportDlgTest, AReadErrorOrABadAccountGivesNoDelivery)
{
    Firma("11111111", "Leverandør", false, true);
    Firma("22222222", "Bager", true, false);
    // A quote inside the account number makes it unusable, and the message repeats it as stored so
    // that the user can find it.
    Raekke("98\"765");

    CNetsEksportDlg dlg(m_app.GetDatabase(), m_app.GetSettings(), m_frame);
    April(dlg);
    m_messages.Expect("Ærlig: reg.nr. \"7\", konto \"98\"765\"");
    EXPECT_FALSE(dlg.Build().has_value());

    // Told once, with the cause.
    testsupport::CFejlendeSql fejl(m_app.GetDatabase()->GetDatabase().Handle(),
                                   "order by se_nr, dispdato");
    // The bad account is still in the row, but the read fails before it is looked at, so this is
    // the message expected now.
    m_messages.Expect("Lønrækkerne kunne ikke læses. Der er ikke dannet nogen fil.\n\n"
                      "Databasen meldte: ");
    EXPECT_FALSE(dlg.Build().has_value());
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(NetsEksportDlgTest, AFileWithoutAnEmployeeWhoseRowsCannotBeReadSaysSoAndNamesThem)
{
    Firma("11111111", "Leverandør", false, true);
    Firma("22222222", "Bager", true, false);
    Raekke("98765");
    CNetsEksportDlg dlg(m_app.GetDatabase(), m_app.GetSettings(), m_frame);
    April(dlg);
    // The company's record holds the account paid from: without it its employees are not
    // paid from the file.
    const std::string ikkeMed =
        "\n\nIkke med i filen, fordi deres oplysninger ikke kunne læses (de skal betales på "
        "anden måde):\n01 01 80-1234  Ærlig\n\nÅrsag:\nDisken med databasen meldte en fejl.";
    // Declared outside the blocks so that the delivery outlives the planned failure and can be
    // written after it has ended.
    std::optional<NetsLeverance> ud;
    {
        // Ærlig alone: nothing is left to pay, and that is why.
        platform::db::CPlannedStepFailure fejl({"from Virksomhedsdata", "22222222", SQLITE_IOERR});
        m_messages.Expect("Lønrækkerne kunne ikke læses. Der er ikke dannet nogen fil." + ikkeMed);
        EXPECT_FALSE(dlg.Build().has_value());
        EXPECT_TRUE(m_messages.AllShown());
    }
    // With Bent of another company the file pays him and names Ærlig.
    Firma("33333333", "Smed", true, false);
    // Bent belongs to a company whose record can be read, so the failure planned for 22222222 does
    // not touch him.
    Raekke("12345", "33333333", "0202802345", "Bent", 50.0);
    CNetsEksportDlg toFirmaer(m_app.GetDatabase(), m_app.GetSettings(), m_frame);
    April(toFirmaer);
    {
        // Planned anew, as the first one ended with its block.
        platform::db::CPlannedStepFailure fejl({"from Virksomhedsdata", "22222222", SQLITE_IOERR});
        ud = toFirmaer.Build();
    }
    ASSERT_TRUE(ud.has_value());
    // Bent's payment alone; Ærlig is left out of the list as well as the file.
    ASSERT_EQ(ud->liste.size(), 1u);
    const auto path = m_folder.File("Nets.txt");
    m_messages.Expect("Filen er dannet, men ikke med alle medarbejdere." + ikkeMed);
    // Writes straight to the path, without the question about dates or the file picker.
    toFirmaer.WriteTo(*ud, path.string());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(NetsEksportDlgTest, APaymentDatedBeforeTodayIsNamedAndAskedAboutBeforeTheFileIsWritten)
{
    Firma("11111111", "Leverandør", false, true);
    Firma("22222222", "Bager", true, false);
    Raekke("98765");
    CNetsEksportDlg dlg(m_app.GetDatabase(), m_app.GetSettings(), m_frame);
    April(dlg);

    // Made the day after Ærlig's disposition date, which the file gives the payment.
    platform::clock::Set(CDateTime(2025, 4, 8));
    const auto nej = m_folder.File("nej.txt");
    m_messages.Expect("Følgende betalinger er dateret før i dag (08-04-2025), og banken kan "
                      "afvise dem eller udføre dem for sent:\n\n01 01 80-1234  Ærlig: "
                      "07-04-2025\n\nSkal filen dannes alligevel med disse datoer?",
                      platform::ui::Answer::No);
    // The picker is optional here because a No should end before it opens. Should it open anyway,
    // it would pick this path, and the check below would find the file.
    wxTEST_DIALOG(dlg.OnDanFil(), wxExpectModal<wxFileDialog>(nej.string()).Optional());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(nej));

    const auto ja = m_folder.File("ja.txt");
    // A part of the message is enough to match it; the full wording was checked above.
    m_messages.Expect("Ærlig: 07-04-2025", platform::ui::Answer::Yes);
    m_messages.Expect("Filen er dannet!");
    wxTEST_DIALOG(dlg.OnDanFil(), wxExpectModal<wxFileDialog>(ja.string()));
    // The amount in øre is followed directly by the payment date as day, month and year, 070425,
    // unchanged although that day has passed.
    EXPECT_NE(platform::file::ReadAll(ja).value_or("").find("000000010000" "070425"),
              std::string::npos);

    // Made on the disposition date itself: nothing to ask.
    platform::clock::Set(CDateTime(2025, 4, 7, 23, 59, 0));
    // Days are compared, not times: at 23:59 on 7 April a payment dated 7 April is not yet before
    // today.
    const auto idag = m_folder.File("idag.txt");
    m_messages.Expect("Filen er dannet!");
    wxTEST_DIALOG(dlg.OnDanFil(), wxExpectModal<wxFileDialog>(idag.string()));
    EXPECT_TRUE(std::filesystem::exists(idag));
}
