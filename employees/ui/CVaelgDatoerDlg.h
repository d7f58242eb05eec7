#pragma once

#include "data/ui/CStdDialog.h"

#include "platform/DateTime.h"

#include <string>
#include <vector>

class CMedarbejdereTabel;
class CUdvaelgelse;
class wxListBox;
class wxRadioButton;

/// Dialog 115: the company's stored pay dates of the selection's date column, of current
/// or of all pay runs; OK adds the chosen ones to the selection.
class CVaelgDatoerDlg : public CStdDialog
{
public:
    static constexpr int IDD = 115;
    static constexpr int ID_SAMTLIGE = 1120;
    static constexpr int ID_LABEL = 1121;
    static constexpr int ID_NUVAERENDE = 1122;
    static constexpr int ID_LISTE = 1123;

    /// Empties the selection's chosen dates and loads both lists.
    CVaelgDatoerDlg(const std::string& seNr, CMedarbejdereTabel& tabel, CUdvaelgelse& udvaelgelse,
                    wxWindow* parent = nullptr);

    bool TransferDataFromWindow() override;
    /// Shows the dates of the current pay runs (true) or of all.
    void ShowCurrent(bool current);
    wxListBox* GetList() const { return m_liste; }

private:
    CUdvaelgelse& m_udvaelgelse;
    std::vector<platform::CDateTime> m_nuvaerende;
    std::vector<platform::CDateTime> m_samtlige;
    const std::vector<platform::CDateTime>* m_vist = nullptr;
    wxRadioButton* m_nuRadio = nullptr;
    wxRadioButton* m_alleRadio = nullptr;
    wxListBox* m_liste = nullptr;
};
