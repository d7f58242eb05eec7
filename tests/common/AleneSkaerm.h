#pragma once

#include "data/CLandeListe.h"
#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "data/ui/ISwitchboard.h"
#include "employees/CTFTekstListe.h"

#include <memory>
#include <vector>

namespace testsupport
{

/// The switchboard of a screen made on its own, outside the running program: no other view
/// is open, none opens or closes, the company flags go nowhere, and the settings it was given
/// are written to and read from the program folder's file.
class CAleneSkaerm : public ISwitchboard
{
public:
    /// A new one, kept until the process ends: wx deletes a closed test frame and its views
    /// later, after the fixture is gone, and a view's destructor still reaches its switchboard.
    static CAleneSkaerm& Ny(CLoenDatabase* db, CSettings& settings)
    {
        static std::vector<std::unique_ptr<CAleneSkaerm>> alle;
        alle.push_back(std::unique_ptr<CAleneSkaerm>(new CAleneSkaerm(db, settings)));
        return *alle.back();
    }

    /// What a screen made on its own is given.
    SkaermKontekst Kontekst() { return {m_db, m_settings, *this}; }

    void SaveSettings() override { (void)CSettingsStore().Save(m_settings); }
    void LoadSettings() override { CSettingsStore().Load(m_settings); }
    /// A store of the program folder that has read nothing: its first save writes the
    /// settings whole, as SaveSettings does.
    CSettingsStore& GetSettingsStore() override
    {
        if (!m_store)
            m_store = std::make_unique<CSettingsStore>();
        return *m_store;
    }
    const CLandeListe& GetLandeListe() const override { return m_lande; }
    CTFTekstHistorik& GetTFTekster() override
    {
        if (!m_tfTekster)
            m_tfTekster = std::make_unique<CTFTekstHistorik>(m_db);
        return *m_tfTekster;
    }
    CLoenDoc* GetActiveDoc() override { return nullptr; }
    void CreateView(int) override {}
    CView* IsViewOpen(int) const override { return nullptr; }
    std::vector<CView*> GetViews() const override { return {}; }
    bool QueryCloseView(CView*) override { return true; }
    void ForgetView(CView*) override {}
    void OnCompanySeNrChanged(const std::string&, const std::string&) override {}
    void UpdateEmployeeListName(const std::string&, const std::string&) override {}
    void UpdateEmployeeListNumber(const std::string&, const std::string&) override {}
    void SetRealCompany(bool) override {}
    void SetPlaceholderCompany(bool) override {}
    void RefreshCompanyFlags() override {}
    void SelectBogvikFolder() override {}
    void ReturnFromStatistics() override {}

private:
    CAleneSkaerm(CLoenDatabase* db, CSettings& settings) : m_db(db), m_settings(settings) {}

    bool DoCloseView(int) override { return true; }
    bool DoCloseViews(const std::vector<int>&) override { return true; }
    bool DoCloseCompanyViews(const std::string&, bool) override { return true; }
    bool DoCloseAllButCompanyList() override { return true; }
    bool DoCloseWorkViews() override { return true; }

    CLoenDatabase* m_db;
    CSettings& m_settings;
    CLandeListe m_lande;
    std::unique_ptr<CTFTekstHistorik> m_tfTekster;
    std::unique_ptr<CSettingsStore> m_store;
};

} // namespace testsupport
