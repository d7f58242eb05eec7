#pragma once

#include "holiday/CEFeriekortKoersel.h"

#include "data/ui/CView.h"

#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

class CDatoVaelger;
class CLoenDatabase;
class CSettings;
class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxSizer;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

/// View 22 "eFeriekort": gathers the choices for the monthly report, the rest cards or the
/// annual cards of chosen employees, makes the file and opens the card dialog.
class CEFeriekortView : public CView
{
public:
    enum
    {
        ID_LUK = 1701,
        ID_DAN_FIL = 1703,
        ID_FILNAVN = 1704,
        ID_GENNEMSE = 1705,
        ID_LISTE = 1706,
        ID_VAELG_ALLE = 1707,
        ID_INKLUDER = 1708,
        ID_EKSKLUDER = 1709,
        ID_REDIGER = 1710,
        ID_INTERVAL = 1711,
        ID_FRA = 1712,
        ID_TIL_OG_MED = 1713,
        ID_TIL = 1714,
        ID_MAANED_RADIO = 1715,
        ID_MAANED = 1716,
        ID_MAANED_AAR = 1717,
        ID_MAANED_SPIN = 1718,
        ID_GRUNDLAG_0 = 1719,
        ID_GRUNDLAG_1 = 1720,
        ID_GRUNDLAG_2 = 1721,
        ID_AAR = 1722,
        ID_AAR_SPIN = 1723,
        ID_FRA_TEKST = 1724,
        ID_TIL_TEKST = 1725,
        ID_DAGE_PR_UGE = 1745,
        ID_FH = 1746,
        ID_FH_FORKLARING = 1751,
        ID_TYPE = 1874
    };

    CEFeriekortView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);
    ~CEFeriekortView() override;

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    /// The file name completed with ".xml" and stored with the company; Borte when the
    /// company is gone (nothing told), Fejlet when it could not be stored (told, with the
    /// cause).
    [[nodiscard]] Raekkeudfald GemFilnavn();
    /// "&Dan fil".
    void OnMakeFile();
    /// The report type's controls, as if the user had chosen it.
    void SetReportType(int type);
    void SetListYear(int aar);
    /// Marks the selected rows as included (or excluded).
    void MarkSelected(bool include);
    /// Plain CPR numbers of the included rows, in list order.
    std::vector<std::string> CollectIncluded() const;
    void OnEditCard();

    wxTextCtrl* Filnavn() const { return m_filnavn; }
    wxTextCtrl* Aar() const { return m_aar; }
    wxListCtrl* Liste() const { return m_liste; }
    wxChoice* Type() const { return m_type; }

private:
    /// A file name changed since it was shown or stored is stored as the screen closes;
    /// Fejlet when it could not be (told): the tab stays with it.
    lagring::Udfald DoStore(lagring::Lukning lukning) override;
    void Build();
    /// The explanation of the chosen holiday code, wrapped at the screen's text width.
    void VisFhForklaring(int kode);
    void ShowReportControls(bool maaned, bool rest, bool aars);
    void ShowEmployeeList(bool show);
    void FillEmployeeList();
    void UpdatePeriodLabels();
    void ApplyPeriodRadio();
    void UpdateListButtons();
    void OnBrowse();

    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::unique_ptr<CEFeriekortKoersel> m_koersel;
    std::string m_title;
    bool m_datovaelgere = true;
    int m_listAar = 0;
    /// Per row of the list: included in the annual file.
    std::vector<bool> m_inkluderet;

    wxChoice* m_type = nullptr;
    wxRadioButton* m_maanedRadio = nullptr;
    wxRadioButton* m_intervalRadio = nullptr;
    wxChoice* m_maaned = nullptr;
    wxTextCtrl* m_maanedAar = nullptr;
    wxSpinButton* m_maanedSpin = nullptr;
    CDatoVaelger* m_fra = nullptr;
    CDatoVaelger* m_til = nullptr;
    wxTextCtrl* m_fraTekst = nullptr;
    wxTextCtrl* m_tilTekst = nullptr;
    wxStaticText* m_tilOgMed = nullptr;
    wxRadioButton* m_grundlag[3] = {};
    wxSizer* m_periode = nullptr;
    wxSizer* m_grundlagSizer = nullptr;
    wxStaticText* m_aarLabel = nullptr;
    wxTextCtrl* m_aar = nullptr;
    wxSpinButton* m_aarSpin = nullptr;
    wxChoice* m_fh = nullptr;
    wxStaticText* m_fhForklaring = nullptr;
    wxStaticText* m_dageLabel = nullptr;
    wxChoice* m_dage = nullptr;
    wxStaticText* m_listeLabel = nullptr;
    wxListCtrl* m_liste = nullptr;
    wxButton* m_vaelgAlle = nullptr;
    wxButton* m_inkluder = nullptr;
    wxButton* m_ekskluder = nullptr;
    wxButton* m_rediger = nullptr;
    wxTextCtrl* m_filnavn = nullptr;
    /// The file name as last shown from the company or stored.
    wxString m_gemtFilnavn;
};
