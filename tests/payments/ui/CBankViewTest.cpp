#include "ui/WxTesting.h"
#include "platform/db/Aendring.h"

#include "app/ui/AppFixture.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "payments/ui/CBankView.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"

#include <wx/filedlg.h>
#include <wx/prntbase.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

using platform::CDateTime;

class BankViewTest : public AppFixture
{
protected:
    // Before the rows' transfer days unless a test says otherwise.
    void SetUp() override
    {
        platform::clock::Set(CDateTime(2025, 4, 1));
        AppFixture::SetUp();
    }

    static void Gem(CLoenDatabase* db, const char* cpr, const char* navn, const CDateTime& disp,
                    double udbetaling)
    {
        CMedarbejderData r;
        r.se_nr = "12345678";
        r.cpr_nr = cpr;
        r.navn = navn;
        r.dispdato = disp;
        r.udbetaling = udbetaling;
        r.reg_nr = "7";
        r.bankkonti = "98765";
        EXPECT_TRUE(CMedarbejdereTabel(db).Save(r, true));
    }

    /// The view of a company with one pay row (250,75 kr. to reg. 7, account 98765).
    CBankView* OpenWithOneRow()
    {
        AddCompany("12345678", "Bageren");
        Gem(m_app.GetDatabase(), "0101801234", "Søren", CDateTime(2025, 4, 7), 250.75);
        m_app.GetActiveDoc()->SetSeNr("12345678");
        m_app.OpenView(9);
        return dynamic_cast<CBankView*>(m_app.IsViewOpen(9));
    }

    /// Marks the first date, chooses the output and the account 1234 1234567 to pay from.
    static void MarkAndChoose(CBankView* view, bankfiler::Format format)
    {
        view->GetDates()->SetSelection(0);
        view->UpdateControls();
        view->GetOutput(format)->SetValue(true);
        view->UpdateControls();
        for (const auto& [id, tekst] : {std::pair{CBankView::ID_KONTO_REGNR, "1234"},
                                        std::pair{CBankView::ID_KONTO_NR, "1234567"}})
            dynamic_cast<wxTextCtrl*>(view->FindWindow(id))->ChangeValue(tekst);
    }
};

TEST_F(BankViewTest, BankViewWritesTheSdcFileAndKeepsTheChoices)
{
    CBankView* view = OpenWithOneRow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Overførsel af løn - 12 34 56 78   Bageren");
    ASSERT_EQ(view->GetDates()->GetCount(), 1u);
    EXPECT_EQ(view->GetDates()->GetString(0).utf8_string(), "07-04-2025");
    // Nothing marked: the outputs are disabled.
    EXPECT_FALSE(view->GetOutput(bankfiler::Format::Sdc)->IsEnabled());

    MarkAndChoose(view, bankfiler::Format::Sdc);

    const auto path = m_folder.File("sdc.txt");
    // The message says where the file is.
    m_messages.Expect("Filen er dannet.\n\nFilen ligger her:\n" + path.string());
    wxTEST_DIALOG(view->ExportFile(), wxExpectModal<wxFileDialog>(path.string()));
    EXPECT_EQ(platform::file::ReadAll(path).value_or(""),
              "3" "1234" "0001234567" "040425" + std::string(9, ' ') + "250.75" + "N" +
                  "Overf\xF8rt l\xF8n" + std::string(8, ' ') + "0007" + "0000098765" + "0027" +
                  "L\xF8n" + std::string(17, ' ') + "\r\n");

    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(m_app.GetDatabase()).ReadBySeNr("12345678", &firma));
    EXPECT_EQ(firma.bankeksport, 5);
    EXPECT_EQ(firma.regnr, "1234");
    EXPECT_EQ(firma.konto, "0001234567");
}

TEST_F(BankViewTest, AReadErrorOrABadAccountWritesNoFile)
{
    AddCompany("12345678", "Bageren");
    for (const char* cpr : {"0101801234", "0202802345"})
    {
        CMedarbejderData r;
        r.se_nr = "12345678";
        r.cpr_nr = cpr;
        r.navn = "Søren";
        r.dispdato = CDateTime(2025, 4, 7);
        r.udbetaling = 250.75;
        r.reg_nr = "7";
        r.bankkonti = cpr[1] == '1' ? "98765" : "98,765";
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(r, true));
    }
    m_app.GetActiveDoc()->SetSeNr("12345678");
    m_app.OpenView(9);
    auto* view = dynamic_cast<CBankView*>(m_app.IsViewOpen(9));
    ASSERT_NE(view, nullptr);
    MarkAndChoose(view, bankfiler::Format::Unitel);
    const auto path = m_folder.File("unitel.csv");

    // The account with a comma is refused, naming the employee.
    m_messages.Expect("Søren: reg.nr. \"7\", konto \"98,765\"");
    // Refused before a file name is asked for.
    view->ExportFile();
    EXPECT_FALSE(std::filesystem::exists(path));

    // The rows cannot be read: one message, with the cause, and no file.
    testsupport::CFejlendeSql fejl(m_app.GetDatabase()->GetDatabase().Handle(),
                                   "dispdato >= ? and dispdato < ?");
    m_messages.Expect("Lønrækkerne kunne ikke læses.\n\nÅrsag:\nDatabasen meldte: ");
    view->ExportFile();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(BankViewTest, JyskeNetbankWritesBothFilesAndSaysHowToImportThem)
{
    CBankView* view = OpenWithOneRow();
    ASSERT_NE(view, nullptr);
    MarkAndChoose(view, bankfiler::Format::JyskeNetbank);
    // The letter's signature gives way to the code page of the files.
    EXPECT_FALSE(view->FindWindow(CBankView::ID_UNDERSKRIFT)->IsShown());
    EXPECT_TRUE(view->FindWindow(CBankView::ID_ANSI)->IsShown());

    const auto path = m_folder.File("maj");
    m_messages.Expect("Filerne er dannet.\nVed importen i Jyske Netbank Erhverv skal "
                      "datoformatet DD MM ÅÅÅÅ benyttes.");
    wxTEST_DIALOG(view->ExportFile(), wxExpectModal<wxFileDialog>(path.string()));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("maj.dat")).value_or(""),
              "\"3\",\"00070000098765\",\"04 04 2025\",\"250.75\",\"12341234567\"\r\n");
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("maj.def")));

    // An account to pay from that the format has no room for makes neither file and is
    // named, never cut to another account.
    dynamic_cast<wxTextCtrl*>(view->FindWindow(CBankView::ID_KONTO_NR))->ChangeValue("12345678");
    m_messages.Expect("Kontoen, der hæves fra (reg.nr. 1234, konto 0012345678), passer ikke "
                      "til formatet Jyske Netbank Erhverv (gl. format)");
    wxTEST_DIALOG(view->ExportFile(), wxExpectModal<wxFileDialog>(m_folder.File("jun").string()));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("jun.dat")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("jun.def")));
}

TEST_F(BankViewTest, ATransferDayThatHasPassedIsNamedAndAskedAboutBeforeTheFileIsWritten)
{
    // Made on Tuesday 15 December 2026: Søren's transfer for the 15th is dated the 14th,
    // Ærlig's for the 16th today.
    platform::clock::Set(CDateTime(2026, 12, 15, 9, 30, 0));
    AddCompany("12345678", "Bageren");
    Gem(m_app.GetDatabase(), "0101801234", "Søren", CDateTime(2026, 12, 15), 8435.80);
    Gem(m_app.GetDatabase(), "0202802345", "Ærlig", CDateTime(2026, 12, 16), 100.0);
    m_app.GetActiveDoc()->SetSeNr("12345678");
    m_app.OpenView(9);
    auto* view = dynamic_cast<CBankView*>(m_app.IsViewOpen(9));
    ASSERT_NE(view, nullptr);
    MarkAndChoose(view, bankfiler::Format::BusinessOnline);
    view->GetDates()->SetSelection(1);
    view->UpdateControls();
    const auto path = m_folder.File("danske.csv");

    m_messages.Expect("Følgende betalinger er dateret før i dag (15-12-2026), og banken kan "
                      "afvise dem eller udføre dem for sent:\n\n01 01 80-1234  Søren: "
                      "14-12-2026\n\nSkal filen dannes alligevel med disse datoer?",
                      platform::ui::Answer::No);
    // Nej asks for no file name.
    view->ExportFile();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(m_messages.ShownDefaultNo().size(), 1u);

    // Ja writes the dates as the bank file gives them.
    m_messages.Expect("Søren: 14-12-2026", platform::ui::Answer::Yes);
    m_messages.Expect("Filen er dannet.");
    wxTEST_DIALOG(view->ExportFile(), wxExpectModal<wxFileDialog>(path.string()));
    const std::string fil = platform::file::ReadAll(path).value_or("");
    EXPECT_NE(fil.find("\"8435,80\",\"14122026\""), std::string::npos) << fil;
    EXPECT_NE(fil.find("\"100,00\",\"15122026\""), std::string::npos) << fil;
}

TEST_F(BankViewTest, APaymentMovedWhileTheTabIsOpenMakesNoFileNorLetterAndTheDatesAreReadAgain)
{
    platform::clock::Set(CDateTime(2026, 12, 15, 9, 30, 0));
    AddCompany("12345678", "Bageren");
    Gem(m_app.GetDatabase(), "0101801234", "Søren", CDateTime(2026, 12, 17), 8435.80);
    m_app.GetActiveDoc()->SetSeNr("12345678");
    m_app.OpenView(9);
    auto* view = dynamic_cast<CBankView*>(m_app.IsViewOpen(9));
    ASSERT_NE(view, nullptr);
    const auto datoer = [view] {
        std::vector<std::string> ud;
        for (unsigned i = 0; i < view->GetDates()->GetCount(); ++i)
            ud.push_back(view->GetDates()->GetString(i).utf8_string());
        return ud;
    };
    ASSERT_EQ(datoer(), std::vector<std::string>{"17-12-2026"});
    // The pay view moves Søren's payment to another date while the tab stays open.
    const auto flyt = [this](const CDateTime& til) {
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            EXPECT_EQ(m_app.GetDatabase()->GetDatabase().Execute(
                          "update Medarbejdere set dispdato = ? where cpr_nr = ?",
                          {til.GetOleDate(), std::string("0101801234")}),
                      1);
        }
    };
    const std::string intet = "Der er ingen betalinger på de markerede dispositionsdatoer.";

    // The old date marked, Danske Bank, Eksport til fil: one message and no file.
    flyt(CDateTime(2026, 12, 18));
    MarkAndChoose(view, bankfiler::Format::BusinessOnline);
    const auto path = m_folder.File("danske.csv");
    m_messages.Expect(intet + " Der er ikke dannet nogen fil.");
    // Nothing to write: no file name is asked for.
    view->ExportFile();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The dates were read again before the file: the moved payment's date is listed.
    EXPECT_EQ(datoer(), std::vector<std::string>{"18-12-2026"});

    // The letter the same way: one message and no letter shown.
    flyt(CDateTime(2026, 12, 21));
    MarkAndChoose(view, bankfiler::Format::Brev);
    ASSERT_TRUE(view->FindWindow(CBankView::ID_VIS_UDSKRIFT)->IsEnabled());
    m_messages.Expect(intet + " Der er ikke dannet noget brev.");
    view->Print(true);
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 2u);
    for (wxWindow* tlw : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxPreviewFrame*>(tlw), nullptr);

    // Shown again after the company list's tab: the tab lists the dates the payments have
    // now, and a date still listed stays marked.
    view->GetDates()->SetSelection(0);
    flyt(CDateTime(2026, 12, 22));
    Gem(m_app.GetDatabase(), "0202802345", "Ærlig", CDateTime(2026, 12, 21), 100.0);
    m_app.OpenView(1);
    Pump();
    ASSERT_NE(m_app.GetActiveView(), view);
    m_app.OpenView(9);
    Pump();
    ASSERT_EQ(m_app.IsViewOpen(9), view);
    EXPECT_EQ(datoer(), (std::vector<std::string>{"22-12-2026", "21-12-2026"}));
    EXPECT_FALSE(view->GetDates()->IsSelected(0));
    EXPECT_TRUE(view->GetDates()->IsSelected(1));
    EXPECT_EQ(m_messages.Shown().size(), 2u);
}

TEST_F(BankViewTest, AnAccountWhoseStoreFailedMakesNoFileNorLetter)
{
    CBankView* view = OpenWithOneRow();
    ASSERT_NE(view, nullptr);
    // A new account to pay from is typed while the company's row cannot be written.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        testsupport::FailOn(m_app.GetDatabase()->GetDatabase(), "Virksomhedsdata", "UPDATE");
    }
    const std::string fejl = "Bankoplysningerne kunne ikke gemmes i databasen.\n\n";
    const auto path = m_folder.File("sdc.txt");
    MarkAndChoose(view, bankfiler::Format::Sdc);
    // Told once each time with its cause; no file name asked for, no file made.
    for (int i = 0; i < 3; ++i)
        m_messages.Expect(fejl);
    view->ExportFile();
    view->ExportTo(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    MarkAndChoose(view, bankfiler::Format::Brev);
    view->Print(true);
    Pump();
    for (wxWindow* tlw : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxPreviewFrame*>(tlw), nullptr);
    EXPECT_EQ(m_messages.Shown().size(), 3u) << ::testing::PrintToString(m_messages.Shown());
    for (const std::string& vist : m_messages.Shown())
        EXPECT_TRUE(vist.starts_with(fejl)) << vist;
    // The account shown stays, for another try.
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(view->FindWindow(CBankView::ID_KONTO_NR))->GetValue(),
              "1234567");

    // Writes go through again: the file carries the account shown.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute("DROP TRIGGER fail_Virksomhedsdata_UPDATE", {});
    }
    MarkAndChoose(view, bankfiler::Format::Sdc);
    m_messages.Expect("Filen er dannet.");
    view->ExportTo(path);
    EXPECT_EQ(platform::file::ReadAll(path).value_or("").substr(0, 15), "312340001234567");
}

TEST_F(BankViewTest, AChangedCodePageAloneIsStored)
{
    CBankView* view = OpenWithOneRow();
    ASSERT_NE(view, nullptr);
    MarkAndChoose(view, bankfiler::Format::Sdc);
    CVirksomhedsdataTabel firmaer(m_app.GetDatabase());
    CFirmaData firma;
    // The rest of the choices stored first, so that the code page is the only change.
    ASSERT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    ASSERT_TRUE(firmaer.ReadBySeNr("12345678", &firma));
    for (const bool ansi : {!firma.bankansitegn, firma.bankansitegn})
    {
        SCOPED_TRACE(ansi);
        dynamic_cast<wxRadioButton*>(view->FindWindow(ansi ? CBankView::ID_ANSI
                                                           : CBankView::ID_OEM))
            ->SetValue(true);
        ASSERT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
        ASSERT_TRUE(firmaer.ReadBySeNr("12345678", &firma));
        EXPECT_EQ(firma.bankansitegn, ansi);
    }
}

TEST_F(BankViewTest, OnlyTheChoicesChangedHereAreStoredOverAnotherWorkstations)
{
    CBankView* view = OpenWithOneRow();
    ASSERT_NE(view, nullptr);
    const auto text = [view](int id) {
        return dynamic_cast<wxTextCtrl*>(view->FindWindow(id));
    };
    // Another workstation stores the account to pay from after this tab read the company.
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute(
                "update Virksomhedsdata set regnr = '5555', konto = '0001111111' where se_nr = ?",
                {"12345678"});
        }
        anden.CloseAll();
    }
    // Here only the signature changes.
    text(CBankView::ID_UNDERSKRIFT)->ChangeValue("Bo Bager");
    ASSERT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(m_app.GetDatabase()).ReadBySeNr("12345678", &firma));
    EXPECT_EQ(firma.underskrift, "Bo Bager");
    EXPECT_EQ(firma.regnr, "5555");
    EXPECT_EQ(firma.konto, "0001111111");
    // The tab shows the account the file now pays from.
    EXPECT_EQ(text(CBankView::ID_KONTO_REGNR)->GetValue(), "5555");
    EXPECT_EQ(text(CBankView::ID_KONTO_NR)->GetValue(), "0001111111");
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(BankViewTest, AStoreOnACompanyDeletedElsewhereIsToldAsGoneAndTheTabCloses)
{
    CBankView* view = OpenWithOneRow();
    ASSERT_NE(view, nullptr);
    MarkAndChoose(view, bankfiler::Format::Sdc);
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute("delete from Virksomhedsdata where se_nr = ?",
                                        {"12345678"});
        }
        anden.CloseAll();
    }
    const auto path = m_folder.File("sdc.txt");
    // Told once; no file; the tab closes after the message, storing nothing more.
    m_messages.Expect("Virksomheden findes ikke længere i databasen (slettet fra en anden "
                      "arbejdsstation, hvor SE-nummeret også kan være ændret). Intet er gemt, "
                      "og vinduet lukkes.");
    view->ExportTo(path);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(path));
    Pump();
    EXPECT_EQ(m_app.IsViewOpen(9), nullptr);
    EXPECT_EQ(m_messages.Shown().size(), 1u) << ::testing::PrintToString(m_messages.Shown());
    EXPECT_FALSE(CVirksomhedsdataTabel(m_app.GetDatabase()).Exists("12345678"));
}

TEST_F(BankViewTest, AnAccountChangedHereAndElsewhereIsRefusedWholeAndTheStoredOneShown)
{
    CBankView* view = OpenWithOneRow();
    ASSERT_NE(view, nullptr);
    const auto text = [view](int id) {
        return dynamic_cast<wxTextCtrl*>(view->FindWindow(id));
    };
    const auto stored = [&] {
        CFirmaData firma;
        EXPECT_TRUE(CVirksomhedsdataTabel(m_app.GetDatabase()).ReadBySeNr("12345678", &firma));
        return firma;
    };
    MarkAndChoose(view, bankfiler::Format::Sdc);
    text(CBankView::ID_KONTO_REGNR)->ChangeValue("1111");
    text(CBankView::ID_KONTO_NR)->ChangeValue("0000111111");
    ASSERT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    // Another workstation stores 2222 / 0000222222; here, showing 1111 / 0000111111, only
    // the account is corrected, and the signature typed.
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute(
                "update Virksomhedsdata set regnr = '2222', konto = '0000222222' where se_nr = ?",
                {"12345678"});
        }
        anden.CloseAll();
    }
    text(CBankView::ID_KONTO_NR)->ChangeValue("0000333333");
    text(CBankView::ID_UNDERSKRIFT)->ChangeValue("Bo Bager");
    // Refused and told once; no file is made from it.
    const auto path = m_folder.File("sdc.txt");
    m_messages.Expect("Bankens navn, adresse, reg.nr. og kontonummer er ændret fra en anden "
                      "arbejdsstation");
    view->ExportTo(path);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u) << ::testing::PrintToString(m_messages.Shown());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(stored().regnr, "2222");
    EXPECT_EQ(stored().konto, "0000222222");
    EXPECT_EQ(stored().underskrift, "");
    // The stored account is shown; the signature stays as typed, stored with the next store.
    EXPECT_EQ(text(CBankView::ID_KONTO_REGNR)->GetValue(), "2222");
    EXPECT_EQ(text(CBankView::ID_KONTO_NR)->GetValue(), "0000222222");
    EXPECT_EQ(text(CBankView::ID_UNDERSKRIFT)->GetValue(), "Bo Bager");
    ASSERT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    EXPECT_EQ(stored().underskrift, "Bo Bager");
    EXPECT_EQ(stored().konto, "0000222222");
    // Corrected again, now on what it shows: written whole.
    text(CBankView::ID_KONTO_NR)->ChangeValue("0000333333");
    ASSERT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    EXPECT_EQ(stored().regnr, "2222");
    EXPECT_EQ(stored().konto, "0000333333");
}
