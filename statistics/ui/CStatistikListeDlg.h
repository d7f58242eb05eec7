#pragma once

#include "statistics/CStatistikListe.h"

#include "data/ui/CStdDialog.h"

#include <functional>
#include <string>

class CLoenDatabase;
class wxButton;
class wxChoice;
class wxRadioButton;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

/// Dialog 174 "Statistik": the company's statistics runs, with new, edit, delete and the
/// statistics file. The run shown is stored on every way out of the dialog.
class CStatistikListeDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 174,
        ID_RUNS = 1490,
        ID_NY = 1491,
        ID_REDIGER = 1492,
        ID_SLET = 1493,
        ID_STRUKTUR = 1494,
        ID_KONJUNKTUR = 1495,
        ID_AAR = 1496,
        ID_AAR_SPIN = 1497,
        ID_KVARTAL_TEKST = 1498,
        ID_KVARTAL = 1499,
        ID_BEMAERK = 1500,
        ID_MODTAGER = 1501,
        ID_DAN = 1502,
        ID_BRUG_DATO = 1551,
        ID_DISP_BAGUD = 1552,
        ID_ALTID_DISP = 1553,
        ID_ALTID_SLUT = 1554
    };

    /// Opens the edit form (view 20) on a run.
    using Rediger = std::function<void(int statid)>;

    /// dateBasisOption: the general option that offers the date basis of Struktur runs.
    CStatistikListeDlg(CLoenDatabase* database, const std::string& seNr, bool dateBasisOption,
                       Rediger rediger);

    void EndModal(int retCode) override;

    void OnNy();
    void OnRediger();
    void OnSlet();
    void OnDanStatistik();
    /// The run text of the list entries, in order.
    std::vector<std::string> RunTexts() const;
    const CStatinfoData& Current() const { return m_current; }
    CStatistikListe& Liste() { return m_liste; }
    wxWindow* Control(int id) const { return FindWindow(id); }
    /// Chooses the list entry (as the user would): stores the run shown, then loads the
    /// chosen one; when the store was refused (told) the list shows the stored run again.
    void SelectRun(int index);
    void SetKonjunktur(bool konjunktur);

private:
    void Build();
    void FillRuns();
    /// Fills the list as the runs are stored and shows the run with the id (the first when
    /// it is gone; -1 for the first).
    void VisRuns(int id);
    void LoadSelectedRun();
    /// Shows m_current, the run as read or stored, in the fields.
    void ShowRun();
    /// Stores what the user changed in the run shown; false when nothing was stored (told):
    /// the list then shows the runs as stored, the same run chosen while it is there.
    bool StoreRun();
    void UpdateRunText();
    void ShowDateBasis(bool show);
    void ReadYear();
    void OnSpin(wxSpinEvent& event);

    CLoenDatabase* m_database;
    std::string m_seNr;
    bool m_dateBasisOption;
    Rediger m_rediger;
    CStatistikListe m_liste;
    CStatinfoData m_current;
    int m_loaded = -1;

    wxChoice* m_runs = nullptr;
    wxChoice* m_modtager = nullptr;
    wxRadioButton* m_struktur = nullptr;
    wxRadioButton* m_konjunktur = nullptr;
    wxTextCtrl* m_aar = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxStaticText* m_kvartalTekst = nullptr;
    wxChoice* m_kvartal = nullptr;
    wxTextCtrl* m_bemaerk = nullptr;
    wxStaticText* m_brugDato = nullptr;
    wxRadioButton* m_basis[3] = {};
};
