/*
 * Tests the dialog for the program's data files by calling its button handlers directly, without
 * showing it. The fixture builds a database in the test's program folder, sets the clock to a
 * known time and hands the dialog a DatafilerKontekst whose callbacks count calls or run another
 * dialog. Message boxes are answered from m_messages, so an expected text must be queued before
 * the handler that raises it. The shell runner and the clock are global and are put back when the
 * fixture ends.
 */
#include "ui/WxTesting.h"
#include "common/AleneSkaerm.h"

#include "data/ui/CDialogRegistry.h"
#include "app/Tabelregistrering.h"
#include "app/ui/CFindInstallationDlg.h"
#include "common/TestSupport.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CDatafilerDlg.h"

#include "platform/Clock.h"
#include "platform/shell/Shell.h"

#include "data/ui/CDatoVaelger.h"
#include <wx/textctrl.h>

using platform::CDateTime;
using platform::ui::Answer;
namespace fs = std::filesystem;

namespace
{

class DatafilerDlgTest : public testsupport::ProgramFolderTest
{
protected:
    DatafilerDlgTest()
    {
        app::RegistrerTabeller();
        platform::clock::Set(CDateTime(2026, 12, 14, 10, 0));
        m_db.Create(m_folder.File("loendb.mdb").string());
        // The slash at the end belongs to the context; the dialog is expected to show the folder
        // without it.
        m_kontekst.programMappe = m_folder.Path().string() + "/";
        m_kontekst.database = &m_db;
        m_kontekst.closeWorkViews = [this] {
            ++m_closed;
            return true;
        };
        m_kontekst.showInstallations = [this] {
            RunDialog(CDatafilerDlg::IDD_FIND_INSTALLATION, m_alene.Kontekst());
        };
    }
    ~DatafilerDlgTest() override
    {
        // The runner set in a test refers to that test's local variables, so it must not stay on
        // after the test.
        platform::shell::SetRunner({});
        platform::clock::Reset();
    }

    static std::string Text(wxWindow& dlg, int id)
    {
        return dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id))->GetValue().utf8_string();
    }
    static CDatoVaelger* Picker(wxWindow& dlg)
    {
        return dynamic_cast<CDatoVaelger*>(dlg.FindWindow(CDatafilerDlg::ID_SKAERINGSDATO));
    }

    // Stores a payslip that runs from the first of slut's month to slut; the deletion goes by
    // slut.
    void Payslip(const std::string& cpr, bool nyeste, const CDateTime& slut)
    {
        CMedarbejderData record;
        record.se_nr = "12345678";
        record.cpr_nr = cpr;
        record.nyeste = nyeste;
        record.startdato = CDateTime(slut.GetYear(), slut.GetMonth(), 1);
        record.slutdato = slut;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).Save(record, true));
    }

    CLoenDatabase m_db;
    CSettings m_settings;
    // Built from m_db and m_settings, so both must stay declared above it: members are initialised
    // in the order of declaration.
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    DatafilerKontekst m_kontekst;
    int m_closed = 0;
    wxCommandEvent m_event;
};

} // namespace

TEST_F(DatafilerDlgTest, ShowsThePathsAndTheDefaultCutOff)
{
    EXPECT_TRUE(IsDialogRegistered(CDatafilerDlg::IDD));
    CDatafilerDlg dlg(m_kontekst);
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Datafiler");
    // wxWidgets does this when a dialog is shown; here the test must call it to fill the fields.
    dlg.TransferDataToWindow();
    const std::string mappe = m_folder.Path().string();
    EXPECT_EQ(Text(dlg, CDatafilerDlg::ID_PROGRAMMAPPE), mappe);
    EXPECT_EQ(Text(dlg, CDatafilerDlg::ID_DATABASE), mappe + "/loendb.mdb");
    EXPECT_EQ(Text(dlg, CDatafilerDlg::ID_SETTINGS), mappe + "/settings.dat");
    // From 14 December 2026 the expected default is 1 December 2020: six years back, on the first
    // of the month.
    const wxDateTime dato = Picker(dlg)->GetValue();
    EXPECT_EQ(dato.GetYear(), 2020);
    EXPECT_EQ(dato.GetMonth(), wxDateTime::Dec);
    EXPECT_EQ(dato.GetDay(), 1);
}

TEST_F(DatafilerDlgTest, OpensTheProgramFolderOrSaysItCouldNot)
{
    CDatafilerDlg dlg(m_kontekst);
    std::vector<std::string> opened;
    int status = 0;
    // Captures status by reference, so setting it to 3 later makes the second call fail.
    platform::shell::SetRunner([&](const std::vector<std::string>& argv) {
        opened = argv;
        return status;
    });
    dlg.OnOpenFolder(m_event);
    EXPECT_EQ(opened, (std::vector<std::string>{"xdg-open", m_kontekst.programMappe}));

    status = 3;
    m_messages.Expect("Filhåndteringen kunne ikke åbne mappen indefra Mirvandtal!");
    dlg.OnOpenFolder(m_event);
}

TEST_F(DatafilerDlgTest, DeletesPayslipsBeforeThePickedDate)
{
    const std::string cpr = "0101801235";
    Payslip(cpr, false, CDateTime(2019, 5, 31));
    Payslip(cpr, false, CDateTime(2019, 6, 30));
    Payslip(cpr, true, CDateTime(2019, 7, 31));
    CDatafilerDlg dlg(m_kontekst);
    dlg.TransferDataToWindow();
    // Of the end dates 31 May, 30 June and 31 July just the first lies before 30 June. A payslip
    // that ends on the picked day stays, hence 1 of 3.
    Picker(dlg)->SetValue(wxDateTime(30, wxDateTime::Jun, 2019));

    m_messages.Expect("tage backup af filen loendb.mdb");
    m_messages.Expect("Slet 1 lønsedler ud af ialt 3?", Answer::Yes);
    m_messages.Expect("Er du helt sikker?", Answer::Yes);
    m_messages.Expect("Sletningen lykkedes!");
    dlg.OnDeleteLoensedler(m_event);
    EXPECT_EQ(m_closed, 1);
    CMedarbejdereTabel tabel(&m_db);
    ASSERT_EQ(tabel.OpenSql("select count(*) from Medarbejdere where slutdato < ?",
                            {CDateTime(2019, 6, 30)}),
              1);
    EXPECT_EQ(tabel.Recordset().GetFieldValue(0).AsLong(), 0);
    tabel.Close();
}

TEST_F(DatafilerDlgTest, MaintenanceButtonsAskFirst)
{
    Payslip("0101801235", true, CDateTime(2026, 11, 30));
    CDatafilerDlg dlg(m_kontekst);
    m_messages.Expect("Ønsker du at komprimere databasen?", Answer::Yes);
    m_messages.Expect("Komprimeringen lykkedes!");
    dlg.OnCompact(m_event);
    EXPECT_TRUE(fs::exists(m_folder.File("loendb.mdbIndenKomp")));

    m_messages.Expect("Funktionen er ikke understøttet");
    dlg.OnRepair(m_event);

    // The installation search is its own dialog, run through the registry.
    wxTEST_DIALOG(dlg.OnShowInstallations(m_event),
                  wxExpectDismissableModal<CFindInstallationDlg>(wxID_CANCEL));
    // The callback opens the dialog by the number CDatafilerDlg holds, so the two constants must
    // agree; the casts let values of two enum types be compared.
    EXPECT_EQ(static_cast<int>(CFindInstallationDlg::IDD),
              static_cast<int>(CDatafilerDlg::IDD_FIND_INSTALLATION));
}
