/*
 * Declares five modal dialogs for reports to Skat: who reports, the amounts, the pay periods, a
 * receipt and the tax-card requests. Each takes its data in the constructor and is then shown by
 * the caller. The public ids, list getters and text getters give access to the controls from
 * outside the class. The control pointers are plain because wxWidgets lets the parent window
 * destroy its children.
 */
#pragma once

#include "data/ui/CStdDialog.h"
#include "taxreport/CHentSkattekort.h"
#include "taxreport/CKvitteringLaeser.h"
#include "taxreport/CLetOpsaetning.h"
#include "taxreport/CLetRegler.h"
#include "taxreport/CMedtagneLoenperioder.h"

#include <vector>

class CSettings;
class wxCheckBox;
class wxComboBox;
class CDatoVaelger;
class wxListBox;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

/// Dialog 145: who reports to Skat, for LetLøn or eIndkomst.
class CLetOpsaetningDlg : public CStdDialog
{
public:
    enum
    {
        ID_SENR = 1271,
        ID_FLERE = 1272
    };
    CLetOpsaetningDlg(CLetOpsaetning& regler, wxWindow* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxComboBox* GetSeNr() const { return m_seNr; }
    wxCheckBox* GetFlere() const { return m_flere; }

private:
    // The caller's object, which the dialog both reads and changes; it must outlive the dialog.
    CLetOpsaetning& m_regler;
    wxComboBox* m_seNr;
    wxCheckBox* m_flere;
};

/// Dialog 147: the totals of the report made now beside those of the last file.
class CBeloebIndberetningDlg : public CStdDialog
{
public:
    enum
    {
        ID_OPRET = 1297,
        ID_INFO = 1298,
        ID_SIDST = 1299,
        // The first of eight ids in a row, one for each amount: 1300 to 1307 for the current
        // figures. The saved figures use 1033 to 1040 in the same way.
        ID_NU_FOERSTE = 1300,
        ID_GEMT_FOERSTE = 1033
    };
    CBeloebIndberetningDlg(const CLetRegler::Beloeb& beloeb, wxWindow* parent);
    std::string GetInfo() const;
    std::string GetNu(int i) const;
    std::string GetGemt(int i) const;

private:
    wxTextCtrl* m_info;
    wxTextCtrl* m_nu[8];
    // Holds eight fields even without a saved file; they are then hidden, and GetGemt returns an
    // empty string.
    wxTextCtrl* m_gemt[8];
};

/// Dialog 185: the pay periods the report takes in.
class CMedtagneLoenperioderDlg : public CStdDialog
{
public:
    enum
    {
        ID_LISTE = 1666,
        ID_AINDKOMST = 1664,
        ID_ANTAL = 1665
    };
    CMedtagneLoenperioderDlg(const CMedtagneLoenperioder& perioder, wxWindow* parent);
    wxListCtrl* GetListe() const { return m_liste; }
    std::string GetAIndkomst() const;
    std::string GetAntal() const;

private:
    wxListCtrl* m_liste;
    wxTextCtrl* m_aIndkomst;
    wxTextCtrl* m_antal;
};

/// Dialog 184: a receipt from Skat, with its OCR payment lines.
class CLetKvitteringDlg : public CStdDialog
{
public:
    enum
    {
        ID_OVERSKRIFT = 1659,
        ID_LINJER = 1661,
        ID_OCR = 1660,
        ID_IDENT = 1662,
        ID_KREDITOR = 1663,
        // The number is also used in the pay period dialog. Ids need to be unique just within one
        // dialog.
        ID_BELOEB = 1664,
        ID_UDSKRIV = 1800
    };
    CLetKvitteringDlg(const kvittering::Resultat& resultat, CSettings* settings,
                      wxWindow* parent);
    wxListBox* GetLinjer() const { return m_linjer; }
    wxListCtrl* GetOcr() const { return m_ocr; }
    std::string GetKopi(int id) const;
    void OnOcrValgt(long item);
    void OnUdskriv();

private:
    // A copy, so the caller's result may go away while the dialog is open.
    kvittering::Resultat m_resultat;
    // Not owned; used when printing.
    CSettings* m_settings;
    wxListBox* m_linjer;
    wxListCtrl* m_ocr;
    wxTextCtrl* m_ident;
    wxTextCtrl* m_kreditor;
    wxTextCtrl* m_beloeb;
};

/// Dialog 171: tax-card requests of one company's employees.
class CHentSkattekortDlg : public CStdDialog
{
public:
    enum
    {
        ID_VAELG_ALLE = 1559,
        ID_UDEN_KORT = 1561,
        ID_LISTE = 1475,
        ID_HOVEDKORT = 1563,
        ID_BIKORT = 1566,
        ID_GEN_HOVEDKORT = 1565,
        ID_GEN_BIKORT = 1567,
        ID_DATO = 1478
    };
    CHentSkattekortDlg(CHentSkattekort& regler, wxWindow* parent);
    bool TransferDataFromWindow() override;
    wxListCtrl* GetListe() const { return m_liste; }
    void Vaelg(const std::vector<int>& rows);
    void OnKind(int kind, bool checked);
    void OnDato();
    std::vector<int> GetValgte() const;

private:
    void FyldListe();
    void OpdaterKnapper();

    // Holds the rows and their order. The list shows them by the same row numbers, so the two must
    // be kept in step.
    CHentSkattekort& m_regler;
    wxListCtrl* m_liste;
    // Indexed by kind, 0 to 3.
    wxToggleButton* m_kind[4];
    CDatoVaelger* m_dato;
};
