#pragma once

#include "data/ui/CStdDialog.h"

#include <string>

class wxStaticText;
class wxTextCtrl;

/// Dialog 157: the company's customer number and agreement code at its pension company,
/// asked before a pension file is made. Form 0 HTS (also Skandia), 1 Nordea, 2 Industriens
/// Pension (customer number always "99999"), 3 PensionDanmark (agreement code only).
class CPensionEksportDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 157,
        ID_KUNDENR = 1352,
        ID_OVKODE = 1353,
        ID_KUNDENR_LABEL = 1542,
        ID_OVKODE_LABEL = 1543
    };

    CPensionEksportDlg(std::string& kundenr, std::string& ovkode, int form,
                       wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxTextCtrl* Kundenr() const { return m_kundenr; }
    wxTextCtrl* Ovkode() const { return m_ovkode; }

private:
    std::string& m_kundenrUd;
    std::string& m_ovkodeUd;
    int m_form;
    wxTextCtrl* m_kundenr = nullptr;
    wxTextCtrl* m_ovkode = nullptr;
};
