#pragma once

#include "data/ui/CStdDialog.h"
#include "bookkeeping/CBogfBilag.h"

#include <string>
#include <vector>

class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

/// Dialog 117 "Kontonummer": the account of one voucher line, from the chart of accounts
/// when one is loaded, else typed; optionally for the selection's only department. Works
/// on a copy of the line and writes it back on OK.
class CKontonummerDlg : public CStdDialog
{
public:
    static constexpr int IDD = 117;
    static constexpr int ID_BESKRIVELSE = 1031;
    static constexpr int ID_KONTOPLAN = 1793;
    static constexpr int ID_KONTONR = 1032;
    static constexpr int ID_AFDELING = 1255;

    CKontonummerDlg(CBogfLinie& line, bool departmentAllowed, const std::vector<int>& numbers,
                    const std::vector<std::string>& names, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    /// Check box 1255: unchecking shows the general account again.
    void OnSpecielAfdeling();

private:
    void SetAccountText(const std::string& account);

    CBogfLinie& m_line;
    CBogfLinie m_copy;
    bool m_departmentAllowed;
    const std::vector<int>& m_numbers;
    wxTextCtrl* m_beskrivelse = nullptr;
    wxComboBox* m_kontoplan = nullptr;
    wxTextCtrl* m_kontonr = nullptr;
    wxCheckBox* m_afdeling = nullptr;
};
