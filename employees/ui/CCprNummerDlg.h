#pragma once

#include "data/ui/CStdDialog.h"

#include "platform/DateTime.h"

#include <string>

class CLoenDatabase;
class wxButton;
class CDatoVaelger;
class wxTextCtrl;

/// Result codes the two new-employee dialogs write into their caller's variable.
enum CprDlgResultat
{
    kCprAfbrudt = 0,
    kCprAngivet = 1,
    /// Dialog 105 only: the user chose a foreign employee without CPR number.
    kCprUdlaending = 2
};

/// Dialog 105 "Ny medarbejder" (or "Skift CPR-nummer" in change mode): a Danish CPR
/// number of ten digits that pass the CPR check.
class CCprNummerDlg : public CStdDialog
{
public:
    enum
    {
        ID_NUMMER = 1030,
        ID_UDLAENDING = 1798
    };
    CCprNummerDlg(wxWindow* parent, int& resultat, std::string& nummer, bool skiftMode);

    wxTextCtrl* GetNummer() const { return m_nummer; }
    wxButton* GetUdlaending() const { return m_udlaending; }
    void OnOK();
    void OnUdlaending();

private:
    int& m_resultat;
    std::string& m_nummerUd;
    wxTextCtrl* m_nummer;
    wxButton* m_udlaending;
};

/// Dialog 178 "Ny udenlandsk medarbejder": an identification number of one to ten digits
/// and the birth date, read from a date picker or, with "EXTRA_NO_DATEPICKER" = "1", from
/// a text field.
class CUdenlandskMedarbejderDlg : public CStdDialog
{
public:
    enum
    {
        ID_NUMMER = 1573,
        ID_DATOVAELGER = 1574,
        ID_DATOFELT = 1575
    };
    CUdenlandskMedarbejderDlg(wxWindow* parent, int& resultat, std::string& nummer,
                              platform::CDateTime& foedsel, CLoenDatabase* db);

    wxTextCtrl* GetNummer() const { return m_nummer; }
    CDatoVaelger* GetDatovaelger() const { return m_datovaelger; }
    wxTextCtrl* GetDatofelt() const { return m_datofelt; }
    bool UsesDatePicker() const { return m_brugDatovaelger; }
    void OnOK();

private:
    int& m_resultat;
    std::string& m_nummerUd;
    platform::CDateTime& m_foedsel;
    bool m_brugDatovaelger = true;
    wxTextCtrl* m_nummer;
    CDatoVaelger* m_datovaelger;
    wxTextCtrl* m_datofelt;
};
