#pragma once

#include "data/ui/CView.h"
#include "taxreport/CLetRegler.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class wxButton;
class wxCheckBox;
class wxChoice;
class CDatoVaelger;
class wxListCtrl;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

/// View 16: the register of monthly income reports to Skat (LetLøn or eIndkomst), with the
/// shown report's period, date basis, type and companies, and the commands that make its
/// file, read receipts and import tax cards. The rules live in CLetRegler.
class CLetView : public CView
{
public:
    enum
    {
        ID_LUK = 1296,
        ID_OPSAETNING = 1297,
        ID_RAPPORTER = 1284,
        ID_SLET = 1285,
        ID_NY = 1286,
        ID_BASIS_EGEN = 1301,
        ID_BASIS_SLUT = 1299,
        ID_BASIS_DISP = 1300,
        ID_MAANED_RADIO = 1287,
        ID_MAANED = 1289,
        ID_AAR = 1290,
        ID_AAR_SPIN = 1291,
        ID_INTERVAL_RADIO = 1288,
        ID_FRA = 1292,
        ID_TIL = 1293,
        ID_FRA_EDIT = 1033,
        ID_TIL_EDIT = 1034,
        ID_TIL_LABEL = 1294,
        ID_MEDTAGNE = 1305,
        ID_NORMAL = 1281,
        ID_SKATTEKORT_TYPE = 1303,
        ID_TILBAGEFOERSEL = 1282,
        ID_TILBAGEFOERT = 1295,
        ID_FIRMA_LABEL = 1280,
        ID_FIRMAER = 1276,
        ID_VAELG_ALLE = 1279,
        ID_INKLUDER = 1274,
        ID_EKSKLUDER = 1275,
        ID_SKATTEKORT = 1304,
        ID_AFMELD = 1477,
        ID_FILNAVN = 1032,
        ID_GEM_OGSAA = 1277,
        ID_EKSTRA_FIL = 1031,
        ID_EKSTRA_VAELG = 1278,
        ID_BELOEB = 1283,
        ID_DAN_FIL = 1273,
        ID_KVITTERING = 1298,
        ID_INDLAES_SKATTEKORT = 1302
    };

    CLetView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);
    ~CLetView() override;

    void OnInitialUpdate() override;
    std::string GetTitle() override;

    /// Stores the company list's column widths in the settings when they changed.
    void SaveColumnWidths();

    CLetRegler& GetRegler() { return *m_regler; }
    /// Moves the screen's fields into the rules and the rules' state onto the screen.
    void LaesFelter();
    /// In month mode the date fields follow the chosen month and year.
    void VisMaanedensDatoer();
    void Vis();
    std::vector<int> GetValgteRaekker() const;

    void OnLuk();
    void OnOpsaetning();
    void OnRapportValgt();
    void OnNy();
    void OnSlet();
    void OnType(int type);
    void OnInkluder(bool inkluder);
    void OnVaelgAlle();
    void OnAfmeld();
    void OnSkattekort();
    void OnMedtagne();
    void OnBeloeb();
    void OnDanFil();
    void OnKvittering();
    /// Reads the chosen receipt file and shows it (dialog 184).
    void VisKvittering(const std::string& path);
    void OnEkstraVaelg();
    /// "Indlæs skattekort...": asks for the file, then ImportSkattekort.
    void OnIndlaesSkattekort();
    void ImportSkattekort(const std::string& path);

    wxChoice* GetRapportBox() const { return m_rapporter; }
    wxListCtrl* GetFirmaListe() const { return m_firmaer; }
    wxChoice* GetMaanedBox() const { return m_maaned; }
    wxTextCtrl* GetAarEdit() const { return m_aar; }
    wxStaticText* GetFirmaLabel() const { return m_firmaLabel; }

private:
    /// Stores the newest report as shown and the list's column widths. A field holding a
    /// text it refuses, or a report its store refuses, keeps a view that can stay open with
    /// it, told once.
    lagring::Udfald DoStore(lagring::Lukning lukning) override;
    void CreateControls();
    void VisFirmaer();
    platform::CDateTime LaesDato(CDatoVaelger* picker, wxTextCtrl* edit) const;
    void VisDato(CDatoVaelger* picker, wxTextCtrl* edit, const platform::CDateTime& d);
    void OpdaterKnapper();

    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::unique_ptr<CLetRegler> m_regler;
    bool m_datePicker = true;
    std::string m_title;

    wxChoice* m_rapporter = nullptr;
    wxButton* m_slet = nullptr;
    std::array<wxRadioButton*, 3> m_basis{};
    wxRadioButton* m_maanedRadio = nullptr;
    wxRadioButton* m_intervalRadio = nullptr;
    wxChoice* m_maaned = nullptr;
    wxTextCtrl* m_aar = nullptr;
    wxSpinButton* m_aarSpin = nullptr;
    CDatoVaelger* m_fra = nullptr;
    CDatoVaelger* m_til = nullptr;
    wxTextCtrl* m_fraEdit = nullptr;
    wxTextCtrl* m_tilEdit = nullptr;
    wxStaticText* m_tilLabel = nullptr;
    wxRadioButton* m_type[3] = {};
    wxChoice* m_tilbagefoert = nullptr;
    wxStaticText* m_firmaLabel = nullptr;
    wxListCtrl* m_firmaer = nullptr;
    wxToggleButton* m_afmeld = nullptr;
    wxTextCtrl* m_filnavn = nullptr;
    wxCheckBox* m_gemOgsaa = nullptr;
    wxTextCtrl* m_ekstraFil = nullptr;
    bool m_viser = false;
    /// The user has dragged a column's edge: the widths are then stored at the end.
    bool m_kolonnerTrukket = false;
};
