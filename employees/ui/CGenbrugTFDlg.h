#pragma once

#include "data/ui/CStdDialog.h"

#include <functional>
#include <string>

class CLoenDatabase;
class CSettings;
class CTFTekstHistorik;
class wxChoice;
class wxListBox;
class wxRadioButton;

/// Dialog 128 "Genbrug tillæg eller fradrag": an earlier line text of any period, employee
/// or company; returns the kind and the id of the most fitting earlier line with it.
class CGenbrugTFDlg : public CStdDialog
{
public:
    enum
    {
        ID_LISTE = 1128,
        ID_TYPE1 = 1191,
        ID_ALFABETISK = 1195,
        ID_DATO = 1196,
        ID_FILTER = 1303
    };

    /// kode: in the kind checked first, out the chosen kind or -1; id: out the line or -1.
    /// The age filter is kept in the settings, saved through gemSettings.
    CGenbrugTFDlg(int& kode, int& id, const std::string& seNr, const std::string& cprNr,
                  CLoenDatabase* database, CSettings* settings, CTFTekstHistorik& historik,
                  std::function<void()> gemSettings, wxWindow* parent = nullptr);

    void FillList();
    /// "&Hent til genbrug" (also a double-click on an entry).
    void OnOK();
    void OnCancel();
    wxListBox* GetListe() const { return m_liste; }
    wxChoice* GetFilter() const { return m_filter; }
    void CheckKind(int kode);
    void SortByDate(bool byDate);

private:
    int CheckedKind() const;
    int Maaneder() const;
    void StoreFilter();

    int& m_kode;
    int& m_id;
    std::string m_seNr;
    std::string m_cprNr;
    CLoenDatabase* m_database;
    CSettings* m_settings;
    CTFTekstHistorik& m_historik;
    std::function<void()> m_gemSettings;
    wxRadioButton* m_typer[4] = {};
    wxRadioButton* m_alfabetisk = nullptr;
    wxRadioButton* m_efterDato = nullptr;
    wxChoice* m_filter = nullptr;
    wxListBox* m_liste = nullptr;
};
