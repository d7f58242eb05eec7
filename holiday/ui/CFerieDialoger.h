#pragma once

#include "data/ui/CStdDialog.h"

#include <string>

class CFerieopgoerelse;
class CNedskrivFerie;
class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;

/// Dialog 137 "Nyt optjeningsår": the accrual year to add.
class CNytOptjeningsaarDlg : public CStdDialog
{
public:
    enum
    {
        ID_AAR = 1244
    };
    CNytOptjeningsaarDlg(int* aar, wxWindow* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* GetAarCtrl() const { return m_aarText; }

private:
    int* m_aar;
    wxTextCtrl* m_aarText;
};

/// Dialog 138 "Nedskrivning af ferie": one write-down; the rules are CNedskrivFerie's.
class CNedskrivFerieDlg : public CStdDialog
{
public:
    enum
    {
        ID_DAGE_FOER = 1031,
        ID_DAGE_TIL = 1032,
        ID_DAGE_EFTER = 1033,
        ID_BELOEB_FOER = 1034,
        ID_BELOEB_TIL = 1035,
        ID_BELOEB_EFTER = 1036,
        ID_MEMO = 1037,
        ID_UDREGN = 1246,
        ID_UDBETAL = 1906
    };
    CNedskrivFerieDlg(CNedskrivFerie& model, wxWindow* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxTextCtrl* GetField(int id) const;
    wxCheckBox* GetUdbetal() const { return m_udbetal; }
    /// The focus left a typed field, or "--->" was pressed.
    void Recalculate();
    void OnUdregn();

private:
    void ReadFields();

    CNedskrivFerie& m_model;
    wxTextCtrl* m_fields[7] = {};
    wxCheckBox* m_udbetal;
};

/// Dialog 139: the days and amount of an old-act holiday statement.
class CFerieopgoerelseDlg : public CStdDialog
{
public:
    enum
    {
        ID_DAGE = 1247,
        ID_BELOEB = 1248
    };
    CFerieopgoerelseDlg(CFerieopgoerelse& model, const std::string& title, wxWindow* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* GetDage() const { return m_dage; }
    wxTextCtrl* GetBeloeb() const { return m_beloeb; }

private:
    CFerieopgoerelse& m_model;
    wxTextCtrl* m_dage;
    wxTextCtrl* m_beloeb;
};

/// Dialog 135 "Beregning af feriegodtgørelse ved fratrædelse": the introduction shown
/// before the allowance of a resigning salaried employee; OK is "&Næste >>".
class CFratraedelseFerieDlg : public CStdDialog
{
public:
    explicit CFratraedelseFerieDlg(wxWindow* parent);
};
