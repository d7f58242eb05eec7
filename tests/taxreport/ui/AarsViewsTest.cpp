/*
 * Runs two yearly tax views against a real test database, with the clock fixed so that the
 * starting month is known. The fixture stores one company and three employees with equal March
 * 2026 amounts, then points the document at that company. Each test builds a view under the frame,
 * calls OnInitialUpdate before anything else, drives the controls and reads back the texts or the
 * exported file.
 */
#include "ui/WxTesting.h"
#include "common/AleneSkaerm.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "common/DbTest.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "taxreport/ui/CS73View.h"
#include "taxreport/ui/CToldSkat.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{
class AarsViewsTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        platform::clock::Set(CDateTime(2030, 12, 14, 10, 0, 0));
        CVirksomhedsdataTabel firmaer(&m_db);
        CFirmaData firma;
        firma.se_nr = "12345678";
        firma.navn = "Bager";
        EXPECT_EQ(firmaer.Write(firma, true), 1);
        CMedarbejdereTabel tabel(&m_db);
        for (const char* cpr : {"0101801111", "0202802222", "0303803333"})
        {
            CMedarbejderData m;
            m.se_nr = "12345678";
            m.cpr_nr = cpr;
            m.navn = "Anna";
            m.nyeste = true;
            m.startdato = CDateTime(2026, 3, 1);
            m.slutdato = CDateTime(2026, 3, 31);
            m.dispdato = CDateTime(2026, 3, 31);
            m.a_skat = 1000;
            m.ambi = 200;
            ASSERT_TRUE(tabel.Save(m, true));
        }
        m_doc.SetSeNr("12345678");
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy on a frame only schedules its deletion, so the pending work is run here, before
        // the base class's teardown.
        wxTheApp->ProcessPendingEvents();
        platform::clock::Reset();
        DbTest::TearDown();
    }

    CSettings m_settings;
    // Declared after m_settings because members are initialised in declaration order and Ny is
    // handed that object.
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    CLoenDoc m_doc;
    wxFrame* m_frame = nullptr;
};
} // namespace

TEST_F(AarsViewsTest, AmountsOwedStepMonthsWithoutLimit)
{
    auto* view = new CToldSkat(m_frame, m_doc, m_alene.Kontekst());
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetMaanedTekst(), "december 2030");
    view->Step(true);
    EXPECT_EQ(view->GetMaanedTekst(), "januar 2031");
    // From January 2031, 48 steps back give January 2027 and ten more give March 2026, the month
    // the employees are stored in.
    for (int i = 0; i < 58; ++i)
        view->Step(false);
    EXPECT_EQ(view->GetMaanedTekst(), "marts 2026");
    // Three employees at 200 give 600; adding three times 1000 in a_skat gives the total of 3600.
    EXPECT_EQ(view->GetFelt(CToldSkat::ID_AM), "600,00");
    EXPECT_EQ(view->GetFelt(CToldSkat::ID_TOTAL), "3.600,00");
    EXPECT_EQ(view->GetAmTekst(), "AM-bidrag");
}

TEST_F(AarsViewsTest, S74ExportWritesOneLinePerSelectedEmployee)
{
    auto* view = new CS73View(m_frame, m_doc, m_alene.Kontekst());
    view->OnInitialUpdate();
    view->GetAarEdit()->ChangeValue("2026");
    view->LoadYear(2026);
    ASSERT_EQ(view->GetListe()->GetCount(), 3u);
    view->GetS74()->SetValue(true);
    view->UpdateControls();
    view->GetListe()->Deselect(1);

    const auto path = m_folder.File("s74.csv");
    // Both messages are queued before the export, since they appear while it runs.
    m_messages.Expect("03.040'erne for de valgte medarbejdere");
    m_messages.Expect("Filen er dannet.");
    wxTEST_DIALOG(view->ExportS74(),
                  wxExpectModal<wxFileDialog>(wxString::FromUTF8(path.string())));
    EXPECT_TRUE(m_messages.AllShown());
    const std::string content = platform::file::ReadAll(path).value_or("");
    // Two selected employees give exactly two line ends, so a heading line would fail this.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 2);
    EXPECT_NE(content.find("0303803333"), std::string::npos);
    EXPECT_EQ(content.find("0202802222"), std::string::npos);
}
