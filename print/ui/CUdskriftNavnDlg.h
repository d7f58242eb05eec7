#pragma once

#include "data/ui/CStdDialog.h"

#include <string>

class wxTextCtrl;

/// Dialog 205 "Navn på udskrift": the name of a new or renamed user-defined printout.
/// OK hands the name back without leading and trailing blanks; Cancel leaves it.
class CUdskriftNavnDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 205,
        ID_NAVN = 1834
    };

    CUdskriftNavnDlg(std::string& navn, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxTextCtrl* GetNavnCtrl() const { return m_edit; }

private:
    std::string& m_navn;
    wxTextCtrl* m_edit;
};
