#pragma once

#include "print/SelvudValg.h"

#include <functional>
#include <string>
#include <vector>
#include <wx/notebook.h>
#include <wx/panel.h>

class CFirmaSettings;
class CLoenDatabase;
class CSettings;
class wxChoice;
class CDatoVaelger;
class wxListBox;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;

/// The four output commands every page of the printout sheet carries.
struct SelvudKnapper
{
    std::function<void()> udskriv;
    std::function<void()> visUdskrift;
    std::function<void()> eksport;
    std::function<void()> gemPdf;
};

/// Page "Periode": the date basis and the period of the printout.
class CSelvudPeriode : public wxPanel
{
public:
    enum
    {
        ID_UDSKRIV = 1316,
        ID_VIS = 1317,
        ID_EKSPORT = 1318,
        ID_PDF = 1320,
        ID_BEGGE = 1319,
        ID_SLUTDATO = 1307,
        ID_DISPDATO = 1308,
        ID_INTERVAL = 1309,
        ID_MAANED = 1312,
        ID_AAR = 1314,
        ID_FRA = 1310,
        ID_TIL = 1311,
        ID_FRA_TEKST = 1887,
        ID_TIL_TEKST = 1888,
        ID_MAANED_VALG = 1313,
        ID_MAANED_AAR = 1031,
        ID_AAR_VALG = 1032
    };

    /// Date pickers unless "EXTRA_NO_DATEPICKER" is "1"; the date basis can be chosen only
    /// when the settings' option for one date is on.
    CSelvudPeriode(wxWindow* parent, const CSettings& settings, CLoenDatabase* db,
                   const SelvudKnapper& knapper);

    /// The period as the controls hold it; a typed date that cannot be read is today.
    SelvudPeriode GetPeriode() const;
    bool UsesDatePickers() const { return m_pickers; }
    wxRadioButton* Radio(int id) const;

private:
    void SetCaptions(const char* noun);

    bool m_pickers;
    CDatoVaelger* m_fra;
    CDatoVaelger* m_til;
    wxTextCtrl* m_fraTekst;
    wxTextCtrl* m_tilTekst;
    wxChoice* m_maaned;
    wxSpinCtrl* m_maanedAar;
    wxSpinCtrl* m_aar;
};

/// Page "Afdeling og medarbejdere": the departments and the employee filter.
class CSelvudAfdeling : public wxPanel
{
public:
    enum
    {
        ID_UDSKRIV = 1319,
        ID_VIS = 1320,
        ID_EKSPORT = 1324,
        ID_PDF = 1325,
        ID_AFDELINGER = 1321,
        ID_ALLE = 1323,
        ID_FILTER = 1322
    };

    /// firma (the company's departments) may be null: the list is then empty.
    CSelvudAfdeling(wxWindow* parent, const CFirmaSettings* firma, const SelvudKnapper& knapper);

    /// Numbers of the selected departments in list order.
    std::vector<int> GetAfdelinger() const;
    int GetFilterIndex() const;
    /// Deselects all when all are selected, else selects all.
    void OnSelectAll();
    wxListBox* GetList() const { return m_liste; }
    wxChoice* GetFilter() const { return m_filter; }

private:
    std::vector<int> m_numre;
    wxListBox* m_liste;
    wxChoice* m_filter;
};

/// Page "Data": the fields of the catalogue to print.
class CSelvudUdvaelg : public wxPanel
{
public:
    enum
    {
        ID_UDSKRIV = 1324,
        ID_VIS = 1325,
        ID_EKSPORT = 1328,
        ID_PDF = 1329,
        ID_FELTER = 1326,
        ID_FRAVAELG = 1327
    };

    CSelvudUdvaelg(wxWindow* parent, const SelvudKnapper& knapper);

    /// Selected list positions (field numbers), ascending.
    std::vector<int> GetSelectedIndexes() const;
    /// Captions of the selected entries in list order.
    std::vector<std::string> GetSelectedNames() const;
    /// Selects exactly the stored captions, older captions mapped to the present ones.
    void ApplySelection(const std::vector<std::string>& captions);
    void OnDeselectAll();
    wxListBox* GetList() const { return m_liste; }

private:
    wxListBox* m_liste;
};

/// The sheet of the printout view with its three pages.
class CUdskrivPropertySheet : public wxNotebook
{
public:
    CUdskrivPropertySheet(wxWindow* parent, const CSettings& settings, CLoenDatabase* db,
                          const CFirmaSettings* firma, const SelvudKnapper& knapper);

    CSelvudPeriode* GetPeriode() const { return m_periode; }
    CSelvudAfdeling* GetAfdeling() const { return m_afdeling; }
    CSelvudUdvaelg* GetUdvaelg() const { return m_udvaelg; }

private:
    CSelvudPeriode* m_periode;
    CSelvudAfdeling* m_afdeling;
    CSelvudUdvaelg* m_udvaelg;
};
