#pragma once

#include "holiday/CEFeriekortRedigering.h"

#include "data/ui/CStdDialog.h"

class wxTextCtrl;

/// Dialog 193: one employee's holiday card of one accrual year. The card is stored on
/// opening when it did not exist, by "Hent data..." and by "Gem og afslut"; the days and
/// the net holiday pay can be changed only for an employee under "acf".
class CEFeriekortDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 193,
        ID_AAR = 1727,
        ID_FERIEDAGE = 1729,
        ID_NETTO = 1737,
        ID_HENT_DATA = 1744
    };

    CEFeriekortDlg(CLoenDatabase* database, const CSettings& settings, const std::string& cprNr,
                   const std::string& seNr, int aar, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    /// Leaving an amount field: its text normalised ("75,5" becomes "75,50").
    void Forlad(wxTextCtrl* felt);
    void OnHentData(wxCommandEvent& event);
    /// "&Gem og afslut": false, the dialog staying open, when the card could not be stored.
    bool Gem();

    const CEFeriekortRedigering& Model() const { return m_model; }

private:
    void VisKort();

    CEFeriekortRedigering m_model;
    wxTextCtrl* m_aar;
    wxTextCtrl* m_feriedage;
    wxTextCtrl* m_netto;
};
