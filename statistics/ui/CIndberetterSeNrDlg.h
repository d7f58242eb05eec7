#pragma once

#include "data/ui/CStdDialog.h"

#include <string>
#include <vector>

class CLoenDatabase;
class wxComboBox;

/// Dialog 159, "Indberetters SE-nr": which active company stands as the reporter of the
/// DA-Barsel file. OK with an entry chosen writes its SE number into the result.
class CIndberetterSeNrDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 159,
        ID_FIRMA = 1369
    };

    CIndberetterSeNrDlg(CLoenDatabase* db, const std::string& preselect, std::string& result);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxComboBox* GetCombo() const { return m_combo; }

private:
    CLoenDatabase* m_db;
    std::string m_preselect;
    std::string& m_result;
    wxComboBox* m_combo;
};
