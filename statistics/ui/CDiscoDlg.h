#pragma once

#include "data/ui/CStdDialog.h"

#include <string>

class CLoenDatabase;
class wxListBox;
class wxTextCtrl;

/// Dialog 177 "DISCO-koder": picks a code from the older list (0) or the DISCO-08 list (1),
/// with a text search that wraps round.
class CDiscoDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 177,
        ID_LISTE = 1570,
        ID_SOEG_TEKST = 1571,
        ID_SOEG = 1797
    };

    CDiscoDlg(CLoenDatabase* database, int liste, const std::string& code);

    /// The chosen code (after OK).
    const std::string& GetCode() const { return m_code; }
    void OnSoeg();
    bool TransferDataFromWindow() override;
    wxListBox* Liste() const { return m_liste; }
    wxTextCtrl* SoegTekst() const { return m_soeg; }

private:
    int m_listeNr;
    std::string m_code;
    wxListBox* m_liste = nullptr;
    wxTextCtrl* m_soeg = nullptr;
};
