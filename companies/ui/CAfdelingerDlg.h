#pragma once

#include "data/ui/CStdDialog.h"
#include "data/ui/ISwitchboard.h"
#include "companies/CAfdelinger.h"

#include <memory>
#include <string>

class wxButton;
class wxListBox;
class wxTextCtrl;

/// Dialog 119: one-line name entry for renaming a department or a staff group.
class CNytNavnDlg : public CStdDialog
{
public:
    enum
    {
        ID_LABEL = 1653,
        ID_NAVN = 1132
    };
    CNytNavnDlg(CAfdelinger::Slags slags, std::string& navn, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    /// Copies the edit's text into the name ("&Ok").
    bool TransferDataFromWindow() override;
    wxTextCtrl* GetEdit() const { return m_edit; }

private:
    std::string& m_navn;
    wxTextCtrl* m_edit;
};

/// The shared body of dialogs 118 and 180: the entries of one company, new, delete,
/// rename; "&Luk vinduet" saves, any other way of closing discards the settings changes.
class CGruppeDlg : public CStdDialog
{
public:
    ~CGruppeDlg() override;

    wxListBox* GetListe() const { return m_liste; }
    wxTextCtrl* GetVirksomhed() const { return m_virksomhed; }
    bool IsChanged() const { return m_changed; }

    void OnSelChange();
    void OnNy();
    void OnSlet();
    void OnSkiftNavn();
    /// "&Luk vinduet": saves the settings when something changed, then closes.
    void OnLuk();

protected:
    struct Tekster
    {
        const char* titel;
        int idVirksomhed;
        int idListe;
        int idNy;
        int idSlet;
        int idSkiftNavn;
        const char* listeLabel;
        const char* ny;
        const char* slet;
        const char* spoergSlet;
    };
    CGruppeDlg(const SkaermKontekst& kontekst, const std::string& seNr, CAfdelinger::Slags slags,
               const Tekster& tekster, wxWindow* parent);

private:
    void Fill();
    void EnableButtons(bool enable);
    int Selected() const;

    SkaermKontekst m_kontekst;
    std::string m_seNr;
    Tekster m_tekster;
    std::unique_ptr<CAfdelinger> m_grupper;
    bool m_changed = false;
    wxTextCtrl* m_virksomhed;
    wxListBox* m_liste;
    wxButton* m_slet;
    wxButton* m_skiftNavn;
};

/// Dialog 118 "Afdelinger": the departments of one company.
class CAfdelingerDlg : public CGruppeDlg
{
public:
    enum
    {
        ID_VIRKSOMHED = 1031,
        ID_LISTE = 1128,
        ID_NY = 1129,
        ID_SLET = 1130,
        ID_SKIFT_NAVN = 1131
    };
    CAfdelingerDlg(const SkaermKontekst& kontekst, const std::string& seNr,
                   wxWindow* parent = nullptr);
};

/// Dialog 180 "Personalegrupper": the staff groups of one company.
class CPersonalegrupperDlg : public CGruppeDlg
{
public:
    enum
    {
        ID_VIRKSOMHED = 1603,
        ID_LISTE = 1604,
        ID_NY = 1605,
        ID_SLET = 1606,
        ID_SKIFT_NAVN = 1607
    };
    CPersonalegrupperDlg(const SkaermKontekst& kontekst, const std::string& seNr,
                         wxWindow* parent = nullptr);
};
