#pragma once

#include "holiday/CFerietillaeg.h"

#include "data/ui/CStdDialog.h"

#include <string>

class CLoenDatabase;
class wxButton;
class CDatoVaelger;
class wxListCtrl;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

/// Dialog 156 "Beregning af ferietillæg": the holiday supplement of a month range or the
/// holiday allowance of an accrual year; the rules are CFerietillaeg's.
class CFerietillaegDlg : public CStdDialog
{
public:
    enum
    {
        ID_OVERFOER = 1462,
        ID_AAR = 1345,
        ID_PERIODENS_LOEN = 1355,
        ID_LISTE = 1349,
        ID_VAELG_ALLE = 1359,
        ID_INKLUDER = 1360,
        ID_EKSKLUDER = 1361,
        ID_FERIE_FRA = 1460,
        ID_FERIE_TIL = 1461,
        ID_FERIE_FRA_TEKST = 1357,
        ID_FERIE_TIL_TEKST = 1358,
        ID_TILFOEJ = 1362,
        ID_LOEN_UNDER_FERIE = 1348,
        ID_REGULERING = 1354,
        ID_GRUNDLAG = 1347,
        ID_PCT_1 = 1350,
        ID_PCT_15 = 1351,
        ID_PCT_ANDEN = 1352,
        ID_ANDEN_PCT = 1353,
        ID_TILLAEG = 1356
    };

    /// tillaegMode: supplement for the months fra to til; otherwise allowance by year.
    CFerietillaegDlg(bool tillaegMode, const std::string& seNr, const std::string& cprNr,
                     double* base, double* procent, int* aar, int fraAar, int fraMd,
                     int tilAar, int tilMd, wxWindow* parent, CLoenDatabase* database);

    bool TransferDataToWindow() override;
    CFerietillaeg& GetModel() { return m_model; }
    wxListCtrl* GetListe() const { return m_liste; }
    wxTextCtrl* GetText(int id) const;
    wxRadioButton* GetRadio(int id) const;

    void OnLoadAar(int aar);
    void OnInkluder(bool inkluder);
    void OnVaelgAlle();
    void OnTilfoejFerie();
    /// OK and "&Overfør feriegodtgørelse": the results, closing when the year is open.
    void OnOverfoer();

private:
    void ReadFields();
    void ShowFigures();
    void FillListe();

    CFerietillaeg m_model;
    double* m_base;
    double* m_procent;
    int* m_aar;
    bool m_pickers = true;
    wxSpinCtrl* m_aarCtrl = nullptr;
    wxListCtrl* m_liste = nullptr;
    CDatoVaelger* m_fraPicker = nullptr;
    CDatoVaelger* m_tilPicker = nullptr;
};

/// Dialog 212 "Periode for ferietillæg": the months of the supplement.
class CFerietillaegPeriodeDlg : public CStdDialog
{
public:
    enum
    {
        ID_FRA_MD = 1911,
        ID_FRA_AAR = 1909,
        ID_TIL_MD = 1912,
        ID_TIL_AAR = 1910
    };
    CFerietillaegPeriodeDlg(int* fraAar, int* fraMd, int* tilAar, int* tilMd,
                            wxWindow* parent);
    bool TransferDataFromWindow() override;
    void SetPeriode(int fraAar, int fraMd, int tilAar, int tilMd);

private:
    int* m_fraAar;
    int* m_fraMd;
    int* m_tilAar;
    int* m_tilMd;
};
