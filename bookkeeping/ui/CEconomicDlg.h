#pragma once

#include "data/ui/CStdDialog.h"
#include "bookkeeping/CBogfBilag.h"
#include "bookkeeping/CEconomicKlient.h"
#include "bookkeeping/COekonomiskTabel.h"

#include <functional>
#include <string>
#include <vector>

class CLoenDatabase;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

/// Runs a blocking e-conomic call while note 199 "Kontakter e-conomic..." shows the text;
/// the note is painted before the call starts.
void MedKontaktNote(wxWindow* parent, const std::string& text, const std::function<void()>& work);

/// The chart of accounts of the connection (agreement number, user id, password and access
/// id; no customer numbers); false when it could not be fetched.
[[nodiscard]] bool HentKontoplan(wxWindow* parent, const COekonomiskData& data, std::vector<int>& numbers,
                   std::vector<std::string>& names);

/// Dialog 198 "Eksportér bogføringsbilag til e-conomic": the connection values, the journal
/// and the export of the voucher's lines with amounts. What the user changed is stored
/// before every call and whenever the dialog closes.
class CEconomicDlg : public CStdDialog
{
public:
    static constexpr int IDD = 198;
    static constexpr int ID_KLADDE = 1783;
    static constexpr int ID_HENT = 1784;
    static constexpr int ID_AFTALETYPE = 1785;
    static constexpr int ID_EKSPORTER = 1786;
    static constexpr int ID_AFTALENR = 1787;
    static constexpr int ID_BRUGERID = 1788;
    static constexpr int ID_KODEORD = 1789;
    static constexpr int ID_KUNDENR = 1790;
    static constexpr int ID_KUNDENR_LABEL = 1791;
    static constexpr int ID_ADRESSE = 1792;
    static constexpr int ID_TOKEN = 1793;
    static constexpr int ID_SLET_KODEORD = 1794;

    CEconomicDlg(CLoenDatabase* db, const platform::CDateTime& dato,
                 const std::vector<CBogfLinie>& lines, wxWindow* parent = nullptr,
                 EconomicOpsaetning opsaetning = EconomicOpsaetning::Laes());

    bool TransferDataToWindow() override;
    void EndModal(int retCode) override;

    void OnAftaletype();
    /// Takes the values from the controls and stores what changed since the row was read
    /// (COekonomiskTabel::GemForbindelse); false (after a message) when that was refused or
    /// could not be stored.
    bool SaveValues();
    void OnHentKassekladder();
    void OnEksporterBilag();

    const COekonomiskData& GetData() const { return m_data; }

private:
    /// Shows m_data, the row as read or stored, in the fields.
    void VisData();

    CLoenDatabase* m_db;
    platform::CDateTime m_dato;
    const std::vector<CBogfLinie>& m_lines;
    EconomicOpsaetning m_opsaetning;
    COekonomiskData m_data;
    /// The row as last read or stored, with its look: what the user changed is measured
    /// from it.
    fletning::Laest<COekonomiskData> m_laest;
    std::vector<int> m_kladdeNumre;
    std::vector<std::string> m_kladdeNavne;
    bool m_kladderHentet = false;
    /// The stored row could not be read: it is not written over.
    bool m_ulaest = false;

    wxChoice* m_type = nullptr;
    wxChoice* m_kladde = nullptr;
    wxTextCtrl* m_aftalenr = nullptr;
    wxTextCtrl* m_brugerid = nullptr;
    wxTextCtrl* m_kodeord = nullptr;
    /// Removes the stored password, which is never shown, when the field is left empty.
    wxCheckBox* m_sletKodeord = nullptr;
    wxTextCtrl* m_kundenr = nullptr;
    wxTextCtrl* m_token = nullptr;
    wxTextCtrl* m_adresse = nullptr;
    wxStaticText* m_kundenrLabel = nullptr;
    std::vector<wxWindow*> m_type1;
    std::vector<wxWindow*> m_type23;
    wxButton* m_hent = nullptr;
    wxButton* m_eksporter = nullptr;
};
