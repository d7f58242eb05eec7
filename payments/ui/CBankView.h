#pragma once

#include "data/ui/CView.h"
#include "companies/CFirmaData.h"
#include "data/CTabel.h"
#include "payments/CBankOverfoersel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class wxButton;
class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// View 9, "Overførsel af løn": pays the net pay (and pension amounts) of the marked
/// disposition dates through a letter to the bank or a bank file.
class CBankView : public CView
{
public:
    enum
    {
        ID_KONTO_REGNR = 1031,
        ID_KONTO_NR = 1032,
        ID_UNDERSKRIFT = 1033,
        ID_DATOER = 1128,
        ID_UDSKRIV = 1182,
        ID_VIS_UDSKRIFT = 1183,
        ID_EKSPORT = 1184,
        ID_LUK = 1185,
        // The output radios take their ids from bankfiler::Formater().
        ID_UNDERSKRIFT_LABEL = 1197,
        ID_TEGNSAET_LABEL = 1198,
        ID_PENSION = 1251,
        ID_ANSI = 1256,
        ID_OEM = 1257
    };

    CBankView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override;
    /// Reads the dates again (the tab was shown again, or the pay rows changed).
    void ReloadRows() override;

    /// Enables and shows the controls after the marked dates and the output radio.
    void UpdateControls();
    /// Reads the dates again, then the transfer lines of the dates that were marked, with
    /// the screen's choices (CBankOverfoersel::Saml); false (after its message) when an
    /// account cannot be right or nothing may be paid (ikkeDannet says what was not made).
    bool CollectAmounts(BankIndsamling& ud, const std::string& ikkeDannet);
    /// CollectAmounts for a file, with dates already passed approved by the user.
    bool CollectForFile(BankIndsamling& ud);
    /// Writes what was gathered in the chosen format to path and tells how it went.
    void WriteFile(const BankIndsamling& ud, const std::filesystem::path& path);
    /// Reads the company's disposition dates again into the list, keeping the marks of the
    /// dates still listed; false (the list unchanged) when they cannot be read.
    bool ReadDates();
    /// Stores the choices the user changed since they were shown or stored, and shows the
    /// company's choices as they then stand. Fejlet when they could not be stored (told,
    /// with the cause); Afvist (told) when another workstation changed the account since the
    /// tab read it and the user changed it too: the stored account is shown, the other
    /// choices stay as typed.
    [[nodiscard]] lagring::Udfald SaveBankSettings();
    /// "&Eksport til fil": stores the choices, gathers the transfers, then asks for the file
    /// name and writes them; a run refused or without payments, or whose choices could not
    /// be stored, asks for no file name.
    void ExportFile();
    /// Stores the choices, gathers the transfers and writes the chosen format to path
    /// (Jyske Netbank: path names both files).
    void ExportTo(const std::filesystem::path& path);
    void Print(bool preview) override;

    wxListBox* GetDates() const { return m_datoer; }
    wxRadioButton* GetOutput(bankfiler::Format f) const { return m_output[static_cast<int>(f)]; }
    wxCheckBox* GetPension() const { return m_pension; }

private:
    /// Choices changed since they were shown or stored are stored, as the screen closes and
    /// before a file or a letter is made from them; Fejlet when they could not be (told,
    /// with the cause): the tab stays with them, and no file or letter is made.
    lagring::Udfald DoStore(lagring::Lukning lukning) override;
    void CreateControls();
    /// Shows the company's stored choices (m_firma); they are then the ones stored.
    void ShowStoredChoices();
    void ShowChoices(const BankValg& valg);
    bankfiler::Format ChosenFormat() const;
    /// The choices as the screen shows them.
    BankValg ShownChoices() const;
    std::vector<platform::CDateTime> MarkedDates() const;

    CLoenDatabase* m_db;
    CSettings* m_settings;
    CBankOverfoersel m_data;
    CBankdage m_bankdage;
    CFirmaData m_firma;
    /// The company row the tab read: its store writes that row or nothing.
    VistFirma m_vistFirma;
    std::vector<CBankOverfoersel::Dato> m_datoListe;
    std::string m_title;
    bool m_pensionValg = false;
    /// The choices as last read or stored; none before the company was read.
    std::optional<BankValg> m_gemtValg;

    wxListBox* m_datoer = nullptr;
    wxCheckBox* m_pension = nullptr;
    /// The outputs' radio buttons, in the order of bankfiler::Formater().
    std::vector<wxRadioButton*> m_output;
    wxTextCtrl* m_regnr = nullptr;
    wxTextCtrl* m_konto = nullptr;
    wxStaticText* m_underskriftLabel = nullptr;
    wxTextCtrl* m_underskrift = nullptr;
    wxStaticText* m_tegnsaet = nullptr;
    wxRadioButton* m_ansi = nullptr;
    wxRadioButton* m_oem = nullptr;
    wxButton* m_udskriv = nullptr;
    wxButton* m_vis = nullptr;
    wxButton* m_eksport = nullptr;
};
