#pragma once

#include "data/ui/CStdDialog.h"

/// Asked before an export writes into a file that exists: OK with the flag true
/// (overwrite) or false (append), or cancel with the flag as it was.
class CFilFindesDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 166,
        ID_OVERSKRIV = 1433,
        ID_TILFOEJ = 1434
    };

    CFilFindesDlg(bool* overskriv, wxWindow* parent);

    void OnOverskriv(wxCommandEvent& event);
    void OnTilfoej(wxCommandEvent& event);

private:
    void Finish(bool overskriv);

    bool* m_overskriv;
};
