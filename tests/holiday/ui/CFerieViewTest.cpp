/*
 * Checks the holiday-pay view, the FerieKonto payment form and the view for holiday year 9999 on
 * one fixture with a company and no employees. The form tests follow a text from its field to the
 * company row: stored by a call to Store or when the field loses focus, merged with what another
 * connection has written, and kept on screen when the commit fails. Focus changes are sent as
 * hand-made events because the frame is never shown. Expected messages are registered before the
 * call that brings them up.
 */
#include "ui/WxTesting.h"
#include "common/AleneSkaerm.h"

#include "common/DbTest.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/ui/CViewRegistry.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "holiday/ui/CFerieView.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

namespace
{

// No employee is stored, which is why Collect finds no holiday pay in the first test.
class FerieViewTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        CVirksomhedsdataTabel virksomheder(&m_db);
        CFirmaData firma;
        firma.se_nr = "12345678";
        firma.navn = "Bager";
        EXPECT_EQ(virksomheder.Write(firma, true), 1);
        m_doc.SetSeNr("12345678");
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Deletes the queued frame with its views before the database is torn down.
        wxTheApp->ProcessPendingEvents();
        DbTest::TearDown();
    }
    CLoenDoc m_doc;
    CSettings m_settings;
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    wxFrame* m_frame = nullptr;
};

TEST_F(FerieViewTest, ModeChoosesTheSchemeAndAnEmptyPeriodSaysSo)
{
    EXPECT_TRUE(IsViewRegistered(8));
    auto* konto = new CFerieView(m_frame, m_doc, m_alene.Kontekst());
    konto->OnInitialUpdate();
    EXPECT_EQ(konto->GetTitle(), "Feriepenge - 12 34 56 78   Bager");
    EXPECT_TRUE(konto->GetRadio(CFerieView::ID_FERIEKONTO)->GetValue());
    EXPECT_TRUE(konto->GetRadio(CFerieView::ID_KVARTAL_1)->IsEnabled());

    m_doc.SetFerieMode("Feriekort");
    // The mode is set on the document before this second view is made, and the view picks its
    // scheme from it at start. The quarter choice, open under FerieKonto above, is closed under
    // this scheme.
    auto* kort = new CFerieView(m_frame, m_doc, m_alene.Kontekst());
    kort->OnInitialUpdate();
    EXPECT_TRUE(kort->GetRadio(CFerieView::ID_EGEN)->GetValue());
    EXPECT_FALSE(kort->GetRadio(CFerieView::ID_KVARTAL_1)->IsEnabled());
    m_messages.Expect("Der er ikke optjent feriepenge i den angivne periode!");
    EXPECT_FALSE(kort->Collect());
    EXPECT_TRUE(m_messages.AllShown());
}

} // namespace

#include "holiday/ui/CFerieKontoForm.h"

#include "platform/db/Aendring.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

TEST_F(FerieViewTest, FerieKontoFormStepsMonthsAndKeepsThePaymentLine)
{
    EXPECT_TRUE(IsViewRegistered(25));
    auto* form = new CFerieKontoForm(m_frame, m_doc, m_alene.Kontekst());
    form->OnInitialUpdate();
    EXPECT_EQ(form->GetTitle(), "Betaling til FerieKonto - 12 34 56 78   Bager");
    // The starting label is read rather than written into the test, so the check holds whichever
    // month the form opens on: one step forward and one back must end at the same text.
    const std::string month = form->GetMaaned()->GetLabel().utf8_string();
    form->OnNextMonth();
    form->OnPrevMonth();
    EXPECT_EQ(form->GetMaaned()->GetLabel().utf8_string(), month);
    EXPECT_EQ(form->GetText(CFerieKontoForm::ID_TIL15)->GetValue(), "0,00");

    // The spaces around the text are there to be trimmed: " +71<42> " must become "+71<42>" both
    // in the database and in the field.
    form->GetText(CFerieKontoForm::ID_BETALINGSLINJE)->ChangeValue(" +71<42> ");
    EXPECT_EQ(form->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr("12345678", &firma));
    EXPECT_EQ(firma.feriebetalingslinje, "+71<42>");
    EXPECT_EQ(form->GetText(CFerieKontoForm::ID_BETALINGSLINJE)->GetValue(), "+71<42>");
}

TEST_F(FerieViewTest, AFerieKontoStoreShowsTheOtherTextAsAnotherWorkstationStoredIt)
{
    auto* form = new CFerieKontoForm(m_frame, m_doc, m_alene.Kontekst());
    form->OnInitialUpdate();
    {
        // A second database object on the same file plays the other workstation. It writes the
        // mail address after the form has filled its fields, so the form holds an outdated company
        // row.
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute(
                "update Virksomhedsdata set mailadr = 'b@bager.dk' where se_nr = '12345678'",
                {});
        }
        anden.CloseAll();
    }
    wxTextCtrl* linje = form->GetText(CFerieKontoForm::ID_BETALINGSLINJE);
    wxTextCtrl* mail = form->GetText(CFerieKontoForm::ID_MAIL);
    // The first round must bring in the other workstation's address; the second shows that a
    // further store from the same form neither loses it nor writes an old one back.
    for (const char* tekst : {"+71<1>", "+71<2>"})
    {
        linje->ChangeValue(tekst);
        wxFocusEvent tab(wxEVT_KILL_FOCUS, linje->GetId());
        tab.SetEventObject(linje);
        linje->GetEventHandler()->ProcessEvent(tab);
        EXPECT_EQ(mail->GetValue(), "b@bager.dk");
    }
    EXPECT_EQ(form->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr("12345678", &firma));
    EXPECT_EQ(firma.feriebetalingslinje, "+71<2>");
    EXPECT_EQ(firma.mailadr, "b@bager.dk");
}

TEST_F(FerieViewTest, AFerieKontoTextThatCannotBeStoredStaysAndIsToldOnce)
{
    auto* form = new CFerieKontoForm(m_frame, m_doc, m_alene.Kontekst());
    form->OnInitialUpdate();
    wxTextCtrl* linje = form->GetText(CFerieKontoForm::ID_BETALINGSLINJE);
    // Leaves the field as the Tab key would, by sending the focus-loss event straight to the
    // control.
    const auto forlad = [&] {
        wxFocusEvent tab(wxEVT_KILL_FOCUS, linje->GetId());
        tab.SetEventObject(linje);
        linje->GetEventHandler()->ProcessEvent(tab);
    };
    linje->ChangeValue("+71<99>");
    // Counted beforehand so that the check below looks only at messages added by the two attempts
    // to leave the field.
    const std::size_t foer = m_messages.Shown().size();
    {
        // Left twice with the text its store could not write: told once, with the cause,
        // and the text stays.
        platform::db::CPlannedStepFailure fejl({"COMMIT", "", SQLITE_IOERR});
        m_messages.Expect("Teksten kunne ikke gemmes i databasen.\n\nDisken med databasen meldte");
        forlad();
        forlad();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_messages.Shown().size(), foer + 1);
        EXPECT_EQ(linje->GetValue(), "+71<99>");
        // The screen's own store tries it again, and says so when it fails.
        m_messages.Expect("Teksten kunne ikke gemmes i databasen.");
        // Unlike leaving the field with the same unchanged text, an explicit store is not silent
        // the second time, because its caller needs the outcome.
        EXPECT_EQ(form->Store(lagring::Lukning::KanBlive), lagring::Udfald::Fejlet);
        EXPECT_TRUE(m_messages.AllShown());
    }
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr("12345678", &firma));
    // The commit failed, so the row still has its empty payment line while the field shows the
    // typed text.
    EXPECT_EQ(firma.feriebetalingslinje, "");
    // Once the disk works again, the screen's store writes it.
    forlad();
    EXPECT_EQ(form->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr("12345678", &firma));
    EXPECT_EQ(firma.feriebetalingslinje, "+71<99>");
}

} // namespace

#include "holiday/ui/CFerie9999View.h"

#include <wx/choice.h>

namespace
{

TEST_F(FerieViewTest, FreezeYearViewChoosesAMonthOfTheFreezeYear)
{
    EXPECT_TRUE(IsViewRegistered(24));
    m_settings.firmaer.push_back(std::make_unique<CFirmaSettings>("12345678"));
    auto* view = new CFerie9999View(m_frame, m_doc, m_alene.Kontekst());
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetTitle(),
              "Fortsættende funktionærer i ferieår 9999 (1.9.2019 - 31.8.2020) - 12 34 56 78   "
              "Bager");
    ASSERT_EQ(view->GetMaaned()->GetCount(), 12U);
    // Any date after the freeze year chooses its last month.
    EXPECT_EQ(view->GetMaaned()->GetSelection(), 11);
}

} // namespace

#include <wx/spinctrl.h>

namespace
{

TEST_F(FerieViewTest, TheYearFieldIsWideEnoughToShowTheYear)
{
    auto* view = new CFerieView(m_frame, m_doc, m_alene.Kontekst());
    view->OnInitialUpdate();
    auto* aar = dynamic_cast<wxSpinCtrl*>(view->FindWindow(CFerieView::ID_AAR));
    // The cast gives null if the control is missing or of another kind, and the assertion then
    // stops the test before the pointer is used.
    ASSERT_NE(aar, nullptr);
    // GTK's spin field puts two buttons beside the digits; the field must hold both.
    const int needed = aar->GetSizeFromTextSize(aar->GetTextExtent("2200").x).x;
    EXPECT_GE(aar->GetSize().x, needed);
}

} // namespace
