#pragma once

#include "app/ui/AppFixture.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/IDataSheetHost.h"

#include <string>
#include <vector>
#include <wx/frame.h>

/// The small host the sheet runs in until it sits in the pay view: it records what the
/// pages ask of it.
class CTestSheetHost : public IDataSheetHost
{
public:
    void RefreshPages() override { ++refreshes; }
    void ReloadEmployee() override { ++reloads; }
    void OnNameChanged(const std::string& navn) override { names.push_back(navn); }
    void OnEmployeeNumberChanged(const std::string& nr) override { numbers.push_back(nr); }
    void CopyPNummerToStatistik(const std::string& p) override { pnumre.push_back(p); }
    void CopyPNummerToEIndkomst(const std::string&) override {}
    std::string GetEIndkomstPNummer() override { return {}; }
    double GetAtpTimer() override { return atpTimer; }
    bool HandleAltKey(int key) override
    {
        altKeys.push_back(key);
        return handleAlt;
    }
    bool IsAfterDispositionDate() const override { return afterDisp; }
    const wxFont* GetDialogFont() const override { return nullptr; }

    int refreshes = 0;
    int saves = 0;
    int reloads = 0;
    std::vector<std::string> names;
    std::vector<std::string> numbers;
    std::vector<std::string> pnumre;
    std::vector<int> altKeys;
    bool handleAlt = true;
    bool afterDisp = false;
    double atpTimer = 0.0;
    /// What the host's store comes to.
    lagring::Udfald gemt = lagring::Udfald::Gemt;

private:
    lagring::Udfald DoSaveCurrent() override
    {
        ++saves;
        return gemt;
    }
};

/// A started application with the sheet in a test frame on the small host.
class SheetFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Tests that want the disposition-date warning turn it on themselves.
        m_app.GetSettings().bAdvarEfterDisp = false;
    }

    void TearDown() override
    {
        if (m_sheetFrame != nullptr)
            m_sheetFrame->Destroy();
        AppFixture::TearDown();
    }

    CDataPropertySheet* MakeSheet(bool several)
    {
        m_sheetFrame = new wxFrame(m_frame, wxID_ANY, "sheet");
        m_sheet = new CDataPropertySheet(m_sheetFrame, &m_host, Kontekst(), several);
        m_sheetFrame->Show();
        return m_sheet;
    }

    DataArkKontekst Kontekst()
    {
        DataArkKontekst kontekst;
        kontekst.database = m_app.GetDatabase();
        kontekst.settings = &m_app.GetSettings();
        kontekst.unsavedChanges = &m_app.GetCore().UnsavedChanges();
        kontekst.lande = &m_app.GetLandeListe();
        kontekst.switchboard = &m_app;
        return kontekst;
    }

    CTestSheetHost m_host;
    wxFrame* m_sheetFrame = nullptr;
    CDataPropertySheet* m_sheet = nullptr;
};
