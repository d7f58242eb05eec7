#pragma once

#include "data/ui/CStdDialog.h"
#include "print/CUdskriftIndstilling.h"

#include <functional>
#include <map>

class CLoenDatabase;
class CSettings;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// Dialog 130 "Indstilling af udskrift": the printing font, margins, window-envelope
/// position and fold line, and the general or one company's letterhead and payslip
/// picture. OK writes the settings (and saves them) only when something changed.
class CUdskriftIndstillingDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 130,
        ID_SKRIFTTYPE = 1195,
        ID_STOERRELSE = 1196,
        ID_RUDE_VENSTRE = 1197,
        ID_RUDE_TOP = 1198,
        ID_TOP = 1199,
        ID_BUND = 1200,
        ID_HOEJRE = 1201,
        ID_VENSTRE = 1202,
        ID_FOLDESTREG = 1203,
        ID_FOLDESTREG_MM = 1204,
        ID_FOLDESTREG_TEKST = 1205,
        ID_BREVHOVED = 1206,
        ID_BREVHOVED_TEKST = 1207,
        ID_BREVHOVED_MM = 1208,
        ID_BILLEDE = 1209,
        ID_BILLEDFIL_TEKST = 1210,
        ID_BILLEDFIL = 1211,
        ID_BILLED_VENSTRE = 1212,
        ID_BILLED_TOP = 1213,
        ID_BILLED_BREDDE = 1214,
        ID_BILLED_SKJUL = 1215,
        ID_VAELG_SKRIFT = 1330,
        ID_PLACERING = 1331,
        ID_BILLED_VENSTRE_TEKST = 1438,
        ID_BILLED_TOP_TEKST = 1439,
        ID_OPRINDELIG = 1440,
        ID_TILPAS = 1441,
        ID_FIRMA = 1442,
        ID_FIRMA_TEKST = 1443
    };

    /// save writes the settings file after OK changed the settings.
    CUdskriftIndstillingDlg(CSettings& settings, CLoenDatabase* db, std::function<void()> save,
                            wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    /// The chosen font, as the font dialog's OK sets it (size held to 8..24 points).
    void SetFont(const std::string& face, int points);
    /// Shows another entry of the company list, keeping the shown one's edits.
    void SelectEntry(int index);
    /// Sets the picture file from a chosen path, as "Placering..." does; a file that is no
    /// picture the program reads is named in a message and the field keeps its picture.
    void SetPicturePath(const std::string& path);
    /// Brings the enabled states in line with the check boxes and radio buttons.
    void UpdateEnabled();

    wxTextCtrl* Edit(int id) const;
    wxCheckBox* Check(int id) const;
    wxRadioButton* Radio(int id) const;
    wxChoice* GetFirmaChoice() const { return m_firma; }
    wxStaticText* GetFirmaTekst() const { return m_firmaTekst; }

private:
    void CreateControls();
    void OnChooseFont();
    void OnChoosePicture();
    void OnCheckWithEdit(int checkId, int editId);
    void ShowEntry();
    void StoreEntry();
    int Number(int id) const;
    void SetNumber(int id, int value);

    CUdskriftIndstilling m_ind;
    std::function<void()> m_save;
    int m_shown = 0;
    wxChoice* m_firma = nullptr;
    wxStaticText* m_firmaTekst = nullptr;
};
