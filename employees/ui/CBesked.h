#pragma once

#include "data/VistAnsat.h"
#include "employees/ui/CDataSheetPage.h"

#include <string>
#include <vector>

class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// Page "&Besked" (dialog 127): the message printed at the foot of the payslip; for several
/// employees at once the text that is given to all of them.
class CBesked : public CDataSheetPage
{
public:
    enum
    {
        ID_BESKED = 1031,
        ID_BEVAR = 1189,
        ID_OVERSKRIV = 1190,
        ID_HINT = 1249
    };

    CBesked(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    void SaveToRecord(CMedarbejderData& record);
    /// Several employees: an empty message, "keep" chosen, no hint.
    void PrepareForSeveral();
    /// Several employees: the typed message into each one's current period
    /// (besked::ApplyToEmployees); the skipped ones are named to the user and returned.
    std::vector<std::string> ApplyToEmployees(std::vector<VistAnsat>& ansatte,
                                              const std::string& seNr);

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

    wxTextCtrl* GetBeskedCtrl() const { return m_besked; }

protected:
    void BuildControls() override;

private:
    void OnKeyDown(wxKeyEvent& event);

    wxTextCtrl* m_besked = nullptr;
    wxStaticText* m_hint = nullptr;
    wxRadioButton* m_bevar = nullptr;
    wxRadioButton* m_overskriv = nullptr;
};
