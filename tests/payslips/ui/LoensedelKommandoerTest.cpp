/*
 * Runs the command that saves the newest payslips as PDF files for two chosen employees, once into
 * an ordinary folder and once onto a full disk. Each test stores the company, the employees and
 * the target folder before it builds the selection and runs the command. The first reads the files
 * back as text; the second swaps the scripted message hook for the program's own boxes and records
 * each one through a wxWidgets modal hook.
 */
#include "ui/WxTesting.h"

#include "data/CSettingsExtraTabel.h"
#include "app/ui/AppFixture.h"
#include "app/ui/CWxMessageHook.h"
#include "common/FolderFaults.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/ui/AnsatKommandoer.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace
{

using platform::CDateTime;

class LoensedelKommandoerTest : public AppFixture
{
protected:
    /// An employee between periods: a current row without dates and a closed March period.
    void ClosedEmployee(const std::string& cpr, const std::string& navn, double udbetaling)
    {
        CMedarbejdereTabel tabel(m_app.GetDatabase());
        CMedarbejderData m = MarchRow(kSe, cpr, navn, udbetaling);
        ASSERT_TRUE(tabel.Save(m, true));
        CMedarbejderData current = m;
        current.nyeste = true;
        // The copy keeps the name and amounts but has no dates, so the dated folder expected of
        // the PDF files cannot come from this row.
        current.startdato = current.slutdato = current.dispdato = CDateTime();
        ASSERT_TRUE(tabel.Save(current, false));
    }

    static constexpr const char* kSe = "12345678";
};

TEST_F(LoensedelKommandoerTest, NewestPayslipsOfTwoEmployeesAsPdfFiles)
{
    AddCompany(kSe, "Smedien ApS");
    ClosedEmployee("0101801111", "Anna Andersen", 12345.67);
    ClosedEmployee("0101802222", "Bo Berg", 23456.78);
    const std::filesystem::path folder = m_folder.File("pdf");
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue("EXTRA_PDF_PATH", folder.string());

    const SkaermKontekst kontekst = m_app.Kontekst();
    AnsatValg valg(kontekst, nullptr, kSe);
    valg.cprNumre = {"0101801111", "0101802222"};
    valg.flereValgt = true;
    // Announced before the run, because the message appears while the command is working.
    m_messages.Expect("2 af 2 mulige PDF'er blev gemt i den mappe, der er valgt under "
                      "Opsætning - PDF.");
    RunAnsatKommando(AnsatKommando::GemPdfNye, valg);

    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        // The recursive walk also yields the company and date folders themselves.
        if (!entry.is_regular_file())
            continue;
        EXPECT_EQ(entry.path().parent_path(), folder / kSe / "28_03_2024");
        texts.push_back(testsupport::PdfToText(entry.path()));
    }
    ASSERT_EQ(texts.size(), 2u);
    // A directory is walked in no fixed order. Sorting puts Anna before Bo as long as the text
    // ahead of the name does not order the two otherwise.
    std::sort(texts.begin(), texts.end());
    EXPECT_NE(texts[0].find("LØNAFREGNING"), std::string::npos);
    EXPECT_NE(texts[0].find("Anna Andersen"), std::string::npos);
    EXPECT_NE(texts[0].find("12.345,67"), std::string::npos);
    EXPECT_NE(texts[1].find("Bo Berg"), std::string::npos);
    EXPECT_NE(texts[1].find("23.456,78"), std::string::npos);
}

/// The text, the buttons and the default of each message box, answered with Ja.
struct CBoxButtons : wxModalDialogHook
{
    // Called by wxWidgets before a dialog is shown modally. Any result but wxID_NONE becomes the
    // dialog's answer and keeps it from appearing, so the test never waits for a user. Only
    // message boxes add to texts, while every dialog adds to buttons and defaults; the indexes
    // match only if all dialogs are message boxes.
    int Enter(wxDialog* dlg) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dlg))
            texts.push_back(box->GetMessage().utf8_string());
        std::set<int> ids;
        // Only the buttons the dialog really has are found by id, and the set makes their order
        // irrelevant.
        for (int id : {wxID_YES, wxID_NO, wxID_OK, wxID_CANCEL})
            if (dlg->FindWindow(id) != nullptr)
                ids.insert(id);
        buttons.push_back(ids);
        // A dialog without a default button still adds an entry, which keeps defaults in step with
        // buttons.
        defaults.push_back(dlg->GetDefaultItem() ? dlg->GetDefaultItem()->GetId() : wxID_NONE);
        return wxID_YES;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> texts;
    std::vector<std::set<int>> buttons;
    std::vector<int> defaults;
};

TEST_F(LoensedelKommandoerTest, AFullDiskAsksJaOrNejToStopAndJaStopsTheRun)
{
    AddCompany(kSe, "Smedien ApS");
    ClosedEmployee("0101801111", "Anna Andersen", 12345.67);
    ClosedEmployee("0101802222", "Bo Berg", 23456.78);
    // The disk holds 256 * 1024 = 262144 bytes and is a file system of its own, so filling it
    // leaves the other test folders with room.
    testsupport::CSmallDisk disk(m_folder.File("disk"), 256 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a file system of its own needs root";
    disk.Fill();
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue("EXTRA_PDF_PATH", disk.Path().string());

    // The program's own boxes: the first payslip's question is the only message, Ja stops
    // the run before the second payslip and its status.
    CWxMessageHook boxes;
    // Kept so that the fixture's scripted hook can be put back after the run.
    platform::ui::IMessageHook* scripted = platform::ui::GetMessageHook();
    platform::ui::SetMessageHook(&boxes);
    CBoxButtons shown;
    shown.Register();
    const SkaermKontekst kontekst = m_app.Kontekst();
    AnsatValg valg(kontekst, nullptr, kSe);
    valg.cprNumre = {"0101801111", "0101802222"};
    valg.flereValgt = true;
    RunAnsatKommando(AnsatKommando::GemPdfNye, valg);
    // Both hooks are taken off before the first assertion, since a failing ASSERT returns from the
    // test at once and would leave the global hook pointing at the local boxes.
    shown.Unregister();
    platform::ui::SetMessageHook(scripted);

    // A second question or a status message would make this 2. It also guards the lookups of
    // element 0 below.
    ASSERT_EQ(shown.buttons.size(), 1u);
    // Wrapped to fit the screen: compared without its line breaks.
    const std::string tekst = testsupport::WrappedLetters(shown.texts.at(0));
    EXPECT_NE(tekst.find(testsupport::WrappedLetters("er fuld. Frigør plads på disken, og prøv "
                                                      "igen.\n\nAfbryd?")),
              std::string::npos)
        << shown.texts[0];
    // Ja and Nej are the only choices, and Ja, which stops the run, is the default.
    EXPECT_EQ(shown.buttons[0], (std::set<int>{wxID_YES, wxID_NO}));
    EXPECT_EQ(shown.defaults[0], wxID_YES);
}

} // namespace
