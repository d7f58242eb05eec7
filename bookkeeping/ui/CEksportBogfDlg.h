/*
 * Declares the dialog that edits bookkeeping export formats and writes a voucher with one of them.
 * The public methods are the same steps that the controls trigger, so they can also be called
 * directly; GetSample then tells what the sample line became. m_current ties everything together:
 * SelectFormat sets it, and the other methods act on the format it points to.
 */
#pragma once

#include "data/ui/CStdDialog.h"
#include "bookkeeping/CBogfEksportFormat.h"
#include "bookkeeping/CBogfEksportFormatListe.h"

#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

/// Dialog 165 "Eksporter bogføringsbilag": the user-defined export formats and the export
/// to the chosen one. It edits the caller's working copies of the formats; the chosen
/// format's number is written back on OK.
class CEksportBogfDlg : public CStdDialog
{
public:
    static constexpr int IDD = 165;
    static constexpr int ID_FORMAT = 1432;
    static constexpr int ID_KOMMA = 1413;
    static constexpr int ID_SEMIKOLON = 1414;
    static constexpr int ID_ANTAL = 1416;
    static constexpr int ID_FELTER = 1417;
    static constexpr int ID_FELTNR = 1418;
    static constexpr int ID_VAERDI = 1419;
    static constexpr int ID_OMSLUT = 1420;
    // First of three consecutive ids; 1422 and 1423 belong to the other number formats and must
    // stay free.
    static constexpr int ID_TAL0 = 1421;
    static constexpr int ID_DATOFORMAT = 1424;
    static constexpr int ID_KREDIT = 1425;
    static constexpr int ID_DEBET = 1426;
    static constexpr int ID_EKSEMPEL = 1428;
    static constexpr int ID_FIL = 1429;
    static constexpr int ID_OEM = 1430;
    static constexpr int ID_ANSI = 1431;
    static constexpr int ID_PANEL_TEKST = 1435;
    static constexpr int ID_ALLE = 1437;
    static constexpr int ID_HVER = 1438;
    static constexpr int ID_PLACERING = 1451;
    static constexpr int ID_EKSPORTER = 1453;
    static constexpr int ID_NYT = 1455;
    static constexpr int ID_SLET = 1457;

    CEksportBogfDlg(std::vector<CBogfEksportSettings>& formats,
                    const std::vector<CBogfLinie>& lines,
                    const std::vector<CBogfLinie>& perLines,
                    const std::vector<platform::CDateTime>& perDates,
                    CBogfEksportFormat::Kontekst kontekst, int& chosen,
                    wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Takes a format's number, not its index; -1 is used for no format.
    void SelectFormat(int nr);
    void OnNytFormat();
    void OnSletFormat();
    void SetFieldCount(int count);
    /// The selected field takes the typed or chosen value.
    void SetValue(const std::string& text);
    void RefreshSample();
    /// "&Eksporter til fil": asks before an existing file is replaced or extended.
    void WriteFile();

    // Null when no format is selected. The pointer is invalid once formats are added or deleted.
    CBogfEksportSettings* Current();
    std::string GetSample() const;

private:
    CBogfEksportFeltSettings* CurrentField();
    void ShowField();
    void ShowFieldPanel();
    void FillFieldList();
    void EnableFormat(bool on);

    // The caller's vector, edited in place; m_liste adds to and removes from the same one.
    std::vector<CBogfEksportSettings>& m_formats;
    CBogfEksportFormatListe m_liste;
    const std::vector<CBogfLinie>& m_lines;
    // Used in place of m_lines, together with m_perDates, when m_hver is ticked.
    const std::vector<CBogfLinie>& m_perLines;
    const std::vector<platform::CDateTime>& m_perDates;
    CBogfEksportFormat::Kontekst m_kontekst;
    // Read when the dialog is filled and written by TransferDataFromWindow; holds a format number
    // or -1.
    int& m_chosen;
    // Index into m_formats and the combo box alike, -1 for none. It changes when an earlier format
    // is deleted, unlike the format's number.
    int m_current = -1;

    wxComboBox* m_format = nullptr;
    wxButton* m_slet = nullptr;
    wxRadioButton* m_komma = nullptr;
    wxRadioButton* m_semikolon = nullptr;
    wxSpinCtrl* m_antal = nullptr;
    wxListBox* m_felter = nullptr;
    wxTextCtrl* m_feltnr = nullptr;
    wxComboBox* m_vaerdi = nullptr;
    wxChoice* m_omslut = nullptr;
    // Heading of the panel; its text follows the kind of value shown.
    wxStaticText* m_panelTekst = nullptr;
    // Indexed by iTalFormat, 0 to 2.
    wxRadioButton* m_tal[3] = {};
    wxChoice* m_datoformat = nullptr;
    wxTextCtrl* m_kredit = nullptr;
    wxStaticText* m_debetLabel = nullptr;
    wxTextCtrl* m_debet = nullptr;
    wxCheckBox* m_alle = nullptr;
    wxCheckBox* m_hver = nullptr;
    wxTextCtrl* m_eksempel = nullptr;
    wxRadioButton* m_oem = nullptr;
    wxRadioButton* m_ansi = nullptr;
    wxTextCtrl* m_fil = nullptr;
    wxButton* m_placering = nullptr;
    wxButton* m_eksporter = nullptr;
};
