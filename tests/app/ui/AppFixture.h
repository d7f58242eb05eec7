#pragma once

#include "app/ui/CLoenApp.h"
#include "app/ui/CMainFrame.h"
#include "common/ServiceStandIns.h"
#include "common/TestSupport.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CFirmaSettings.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejderServices.h"
#include "platform/db/Aendring.h"

#include <memory>
#include <string>
#include <wx/app.h>

/// Handles what is queued: deferred frame closes, pending deletes.
inline void PumpEvents()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

/// The application object lives as long as the process: every test starts from fresh
/// settings read from its own program folder, whatever an earlier test left (a missing
/// settings file keeps what is in memory).
inline void FreshSettings(CLoenApp& app)
{
    app.GetSettings() = CSettings();
    app.LoadSettings();
}

/// A started application in a fresh program folder: settings, a new database with every
/// table, and the main window. Companies and employees are added by the test.
class AppFixture : public testsupport::ProgramFolderTest
{
protected:
    class CNoDialogs : public IStartupDialogs
    {
    public:
        bool AskPassword(std::string&) override { return false; }
        void ShowStartupError(const std::string& message) override
        {
            ADD_FAILURE() << message;
        }
    };

    void SetUp() override
    {
        CNoDialogs dialogs;
        FreshSettings(m_app);
        ASSERT_TRUE(m_app.GetCore().OpenDatabase(dialogs));
        m_app.GetCore().BringUpTables();
        m_frame = m_app.CreateMainFrame();
        m_frame->Show();
    }

    void TearDown() override
    {
        if (m_app.GetMainFrame())
        {
            *m_app.GetActiveDoc() = CLoenDoc();
            m_app.GetMainFrame()->Destroy();
        }
        Pump();
        m_app.GetCore().Close();
        m_app.SetRealCompany(false);
        m_app.SetPlaceholderCompany(false);
        ProgramFolderTest::TearDown();
    }

    static void Pump() { PumpEvents(); }

    void AddCompany(const std::string& seNr, const std::string& navn, bool ophoert = false)
    {
        CVirksomhedsdataTabel tabel(m_app.GetDatabase());
        CFirmaData firma;
        firma.se_nr = seNr;
        firma.navn = navn;
        firma.ophoert = ophoert;
        ASSERT_EQ(tabel.Write(firma, true), 1);
    }

    void AddEmployee(const std::string& seNr, const std::string& cprNr, bool stoppet)
    {
        const platform::db::CAendring aendringsnavn("AppFixture::AddEmployee", platform::db::kUdenSkaerm);
        // Named and without dates, as the program stores a new employee: dates of 0, never
        // none, so that the pay view finds and shows the row.
        m_app.GetDatabase()->GetDatabase().Execute(
            "insert into Medarbejdere (se_nr, cpr_nr, navn, nyeste, stoppet, startdato, "
            "slutdato, dispdato) values (?, ?, 'Ansat', -1, ?, 0, 0, 0)",
            {platform::db::CVariant(seNr), platform::db::CVariant(cprNr),
             platform::db::CVariant(stoppet ? -1L : 0L)});
    }

    /// The row of an employee's closed March 2024 period, not yet saved.
    static CMedarbejderData MarchRow(const std::string& seNr, const std::string& cprNr,
                                     const std::string& navn, double udbetaling)
    {
        CMedarbejderData m;
        m.se_nr = seNr;
        m.cpr_nr = cprNr;
        m.navn = navn;
        m.afdeling = -1;
        m.nyeste = false;
        m.startdato = platform::CDateTime(2024, 3, 1);
        m.slutdato = m.dispdato = platform::CDateTime(2024, 3, 28);
        m.udbetaling = udbetaling;
        return m;
    }

    /// An employee with a closed March 2024 period and an open April period ending on
    /// lastDay (afloenPeriode 0 monthly, 1 every 14 days).
    void AddMarchAndApril(const std::string& seNr, const std::string& cprNr,
                          const std::string& navn, int afloenPeriode, int lastDay)
    {
        const platform::db::CAendring aendringsnavn("AppFixture::AddMarchAndApril", platform::db::kUdenSkaerm);
        CMedarbejdereTabel tabel(m_app.GetDatabase());
        CMedarbejderData m = MarchRow(seNr, cprNr, navn, 20000.0);
        m.afloen_periode = afloenPeriode;
        m.bset = true;
        ASSERT_TRUE(tabel.Save(m, true));
        CMedarbejderData aaben = m;
        aaben.nyeste = true;
        aaben.bset = false;
        aaben.startdato = platform::CDateTime(2024, 4, 1);
        aaben.slutdato = aaben.dispdato = platform::CDateTime(2024, 4, lastDay);
        ASSERT_TRUE(tabel.Save(aaben, false));
        m_app.GetDatabase()->GetDatabase().Execute(
            "insert into MedarbejdereExtra (se_nr, cpr_nr, nyeste) values (?, ?, -1)",
            {seNr, cprNr});
    }

    /// The company the tests of the whole program start from: "Smedien ApS" with its
    /// settings entry, and Anna Andersen (0101801111, monthly) and Bo Berg (0202802222,
    /// every 14 days), each with a closed March and an open April 2024.
    void AddSmedien(const std::string& seNr)
    {
        AddCompany(seNr, "Smedien ApS");
        m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(seNr));
        AddMarchAndApril(seNr, "0101801111", "Anna Andersen", 0, 30);
        AddMarchAndApril(seNr, "0202802222", "Bo Berg", 1, 14);
        m_app.RefreshCompanyFlags();
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
    }

    // Rows read as stored unless a test installs the services; what a test installs is
    // taken back at its end, so that it never calculates the rows of a later test.
    testsupport::CNoCalculationStoredPay m_storedPay;
    CLoenApp& m_app = CLoenApp::Get();
    CMainFrame* m_frame = nullptr;
};
