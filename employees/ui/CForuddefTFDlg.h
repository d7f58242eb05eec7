#pragma once

#include "data/ui/CStdDialog.h"
#include "data/CBeloebFormat.h"
#include "employees/CForuddefTFLinje.h"
#include "employees/CTfStockTabel.h"

#include <memory>
#include <string>
#include <vector>

class CFirmaSettings;
class CLoenDatabase;
class CSettings;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// The list of a company's predefined lines shared by dialogs 179 and 181: key, staff
/// group, kind and text, ordered by key and staff group; the rows' ids in list order.
std::vector<int> FillForuddefListe(wxListCtrl* liste, CTfStockTabel& tabel,
                                   const std::string& seNr, const CFirmaSettings* firma);

/// Dialog 179 "Foruddefinerede tillæg og fradrag": maintains the company's predefined lines;
/// every change is written when the user leaves the row or the dialog.
class CForuddefTFDlg : public CStdDialog
{
public:
    enum
    {
        ID_TILFOEJ = 1576,
        ID_SLET = 1577,
        ID_TEKST = 1578,
        ID_TYPE1 = 1579,
        ID_ANTAL = 1583,
        ID_SATS = 1584,
        ID_KUN_BELOEB = 1585,
        ID_BELOEB = 1586,
        ID_OVERSKRIFT = 1587,
        ID_PENS = 1589,
        ID_AMBI = 1591,
        ID_SH = 1593,
        ID_FERIE = 1595,
        ID_SYGEDAGP = 1597,
        ID_ATP = 1599,
        ID_LISTE = 1600,
        ID_NOEGLE = 1601,
        ID_PERSGRP = 1602,
        ID_FRITVALG = 1604
    };

    CForuddefTFDlg(const std::string& seNr, CLoenDatabase* database, CSettings* settings,
                   wxWindow* parent = nullptr);
    ~CForuddefTFDlg() override;

    void SelectItem(int index);
    void CommitCurrent();
    void OnAdd();
    void OnDelete();
    const CTfStockData& GetEdited() const { return m_edited; }
    wxListCtrl* GetListe() const { return m_liste; }
    const std::vector<int>& GetIds() const { return m_ids; }

private:
    wxTextCtrl* Edit(int id) const;
    wxCheckBox* Box(int id) const;
    void FillList();
    void ShowFlags();
    void ShowRow();
    void OnAmountLost(int id);
    void OnKunBeloeb();

    std::string m_seNr;
    std::unique_ptr<CTfStockTabel> m_tabel;
    const CFirmaSettings* m_firma = nullptr;
    std::vector<int> m_ids;
    std::vector<int> m_grupper;
    /// The line edited as read or last stored, with its look: the dialog's changes run
    /// under it.
    std::unique_ptr<CForuddefTFLinje> m_linje;
    CTfStockData m_edited;
    int m_current = -1;
    bool m_filling = false;
    CBeloebFormat m_format;
    wxListCtrl* m_liste = nullptr;
    wxChoice* m_persgrp = nullptr;
    wxRadioButton* m_typer[4] = {};
    wxStaticText* m_overskrift = nullptr;
};

/// Dialog 181 "Vælg foruddefineret tillæg eller fradrag": picks one of the company's
/// predefined lines by a double-click or "&Indsæt".
class CVaelgForuddefTFDlg : public CStdDialog
{
public:
    enum
    {
        ID_LISTE = 1608
    };

    CVaelgForuddefTFDlg(const std::string& seNr, int& id, CLoenDatabase* database,
                        CSettings* settings, wxWindow* parent = nullptr);

    /// "&Indsæt": the selected row's id; nothing without a selected row.
    void OnIndsaet();
    wxListCtrl* GetListe() const { return m_liste; }

private:
    int& m_id;
    std::vector<int> m_ids;
    wxListCtrl* m_liste = nullptr;
};
