// The main function menu's "&Import": dialog 182 on the screen's database and settings,
// asking for new pay periods through dialog 108.
#include "data/ui/ISwitchboard.h"
#include "pay/CLoenperiode.h"
#include "pay/ui/CLoenperiodeDlg.h"
#include "payentry/CImportKoersel.h"
#include "payentry/ui/CImporterLoenDlg.h"

namespace
{

/// Dialog 108 in the new-period mode, preset with the file's dates; the import starts the
/// chosen period itself.
class CImportPeriodeDlg : public IImportPeriode
{
public:
    CImportPeriodeDlg(CLoenDatabase* db, const CSettings& settings, wxWindow* parent)
        : m_db(db), m_settings(settings), m_parent(parent)
    {
    }
    std::optional<Loenperiode> VaelgPeriode(const std::string& seNr,
                                            const std::vector<std::string>& cprNumre,
                                            const Loenperiode& current,
                                            const Loenperiode& ny) override
    {
        CLoenperiode regler(m_db, m_settings, current, seNr, cprNumre, true);
        regler.SetDates(ny);
        regler.SetOnlyChoose();
        CLoenperiodeDlg dlg(regler, m_parent);
        if (dlg.ShowModal() != wxID_OK)
            return std::nullopt;
        return regler.GetProposed();
    }

private:
    CLoenDatabase* m_db;
    const CSettings& m_settings;
    wxWindow* m_parent;
};

} // namespace

bool KoerImportDialog(const CSettingsListe<CImportLoenSettings>& formats,
                      CSettingsListe<CImportLoenSettings>& edited,
                      const SkaermKontekst& kontekst)
{
    CImportPeriodeDlg periode(kontekst.db, kontekst.settings, nullptr);
    CImporterLoenDlg dlg(kontekst.db, kontekst.settings, formats, edited, periode);
    // The pay view and the employee list show the imported rows anew.
    dlg.SetFoerImport([&kontekst] { return kontekst.switchboard.CloseViews({4, 3}); });
    return dlg.ShowModal() == wxID_OK;
}
