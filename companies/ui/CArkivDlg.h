#pragma once

#include "data/ui/CStdDialog.h"
#include "data/ui/ISwitchboard.h"
#include "companies/CArkiv.h"

#include <array>
#include <string>
#include <vector>

class CDatoVaelger;
class wxListBox;
class wxListCtrl;
class wxTextCtrl;

/// Dialog 188 "Arkiverede virksomheder": moves an archived company back or deletes it.
class CArkiveredeVirkDlg : public CStdDialog
{
public:
    enum
    {
        ID_LISTE = 1673,
        ID_FLYT_TILBAGE = 1674,
        ID_SLET = 1675
    };
    explicit CArkiveredeVirkDlg(const SkaermKontekst& kontekst, wxWindow* parent = nullptr);

    wxListBox* GetListe() const { return m_liste; }
    void OnFlytTilbage();
    void OnSletVirksomhed();

private:
    /// The selected company; nullptr without a selection.
    const ArkivLinje* Selected(int& sel, std::string& visning) const;
    void RemoveLine(int sel);
    /// Reads the archived companies (with their employees) and lists them.
    void ShowCompanies();

    SkaermKontekst m_kontekst;
    wxListBox* m_liste;
    /// The companies in the order of the list's lines.
    std::vector<ArkivLinje> m_firmaer;
};

/// Dialog 210 "Slet medarbejdere": the cut-off date of the marking.
class CSletMedarbejdereDlg : public CStdDialog
{
public:
    enum
    {
        ID_DATO = 1897
    };
    CSletMedarbejdereDlg(CLoenDatabase* db, platform::CDateTime& dato,
                         wxWindow* parent = nullptr);

    bool TransferDataFromWindow() override;
    CDatoVaelger* GetPicker() const { return m_picker; }
    /// The plain date field used in place of the picker when date pickers are turned off.
    wxTextCtrl* GetDatoFelt() const { return m_datoFelt; }

private:
    platform::CDateTime& m_dato;
    CDatoVaelger* m_picker = nullptr;
    wxTextCtrl* m_datoFelt = nullptr;
};

/// Dialog 164 "Ophørte medarbejdere": the company's terminated employees.
class COphoerteDlg : public CStdDialog
{
public:
    enum
    {
        ID_LISTE = 1410,
        ID_FLYT_TILBAGE = 100,
        ID_SLET = 101,
        ID_SLET_AELDRE = 102
    };
    COphoerteDlg(const SkaermKontekst& kontekst, const std::string& seNr,
                 wxWindow* parent = nullptr);

    wxListCtrl* GetListe() const { return m_liste; }
    void OnColumnClick(int kolonne);
    void OnFlytTilbage();
    void OnSletMedarbejdere();
    void OnSletAeldreEndDato();

private:
    /// Reads the employees again in every order and shows them.
    void ReadLists();
    void FillList();
    void GetSelected();
    /// The line of the employee as the list shows it; nullptr when it is not listed.
    const ArkivLinje* Linje(const std::string& cprNr) const;
    void RemoveFromLists(const std::string& cprNr);

    SkaermKontekst m_kontekst;
    std::string m_seNr;
    CArkiv m_arkiv;
    std::array<std::vector<ArkivLinje>, 3> m_kopier;
    int m_sortKolonne = 0;
    std::vector<std::string> m_valgte;
    wxListCtrl* m_liste;
};
