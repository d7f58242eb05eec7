#pragma once

#include "data/ui/CStdDialog.h"
#include "print/CPdfIndstillinger.h"

class CLoenDatabase;
class wxChoice;
class wxTextCtrl;

/// Dialog 201 "PDF indstillinger": the font of every PDF and the folders payslip PDFs
/// are filed in. OK stores the four "SettingsExtra" keys; "Afbryd" stores nothing.
class CPdfIndstillingerDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 201,
        ID_SKRIFTTYPE = 1839,
        ID_SKRIFTSTOERRELSE = 1840,
        ID_MAPPE = 1841,
        ID_VAELG_MAPPE = 1842,
        ID_MAPPE_PASSWORD = 1843,
        ID_VAELG_MAPPE_PASSWORD = 1844
    };

    CPdfIndstillingerDlg(CLoenDatabase* db, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxChoice* GetSkrifttype() const { return m_skrifttype; }
    wxTextCtrl* GetStoerrelse() const { return m_stoerrelse; }
    wxTextCtrl* GetMappe() const { return m_mappe; }
    wxTextCtrl* GetMappePassword() const { return m_mappePassword; }

private:
    void ChooseFolder(wxTextCtrl* edit, const char* title);

    CLoenDatabase* m_db;
    CPdfIndstillinger m_indstillinger;
    wxChoice* m_skrifttype;
    wxTextCtrl* m_stoerrelse;
    wxTextCtrl* m_mappe;
    wxTextCtrl* m_mappePassword;
};
