#pragma once

#include "platform/db/Stand.h"

#include "data/ui/CStdDialog.h"
#include "employees/CTaellevaerkTabel.h"

#include <memory>
#include <string>

class CLoenDatabase;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// Dialog 162 "Tælleværk": one counter definition, its kind, how it adds up and the
/// payslip lines it prints. Ends with OK only when a changed definition was stored.
class CTaellevaerkDefDlg : public CStdDialog
{
public:
    enum
    {
        ID_NAVN = 1031,
        ID_TEKST = 1032,
        ID_UDPERTXT = 1033,
        ID_UDIALTTXT = 1034,
        ID_UDTRYK = 1035,
        ID_MANUEL = 1386,
        ID_AUTOMATISK = 1387,
        ID_KATEGORI = 1388,
        ID_METODE = 1389,
        ID_ANTAL_FELT = 1390,
        ID_BELOEB_FELT = 1391,
        ID_UDPER = 1392,
        ID_UDIALT = 1393,
        ID_TEKST_LABEL = 1394,
        ID_ALLE_FIRMAER = 1395,
        ID_PLUS = 1396,
        ID_MINUS = 1397,
        ID_BEREGNET = 1398,
        ID_UDTRAEK_LABEL = 1399,
        ID_TAELLERE = 1404
    };

    /// laast: the sum direction cannot change (the counter has values); scope: the counter
    /// may be made common to all companies (values in at most one company).
    CTaellevaerkDefDlg(int id, const std::string& seNr, bool laast, bool scope,
                       CLoenDatabase* database, wxWindow* parent = nullptr);
    ~CTaellevaerkDefDlg() override;

    /// Stores a changed definition; refuses a formula that cannot be read.
    bool TransferDataFromWindow() override;
    /// The end of the dialog: OK when stored, Cancel when nothing changed.
    void OnOK();
    void ShowKind(int type);
    void OnKategori();
    void OnTaeller();
    void OnNavn();
    bool WasStored() const { return m_stored; }

private:
    wxTextCtrl* Edit(int id) const;
    wxWindow* Win(int id) const { return FindWindow(id); }
    void FillMetode(int kategori);

    int m_id;
    std::string m_seNr;
    bool m_laast;
    std::unique_ptr<CTaellevaerkTabel> m_tabel;
    CTaellevaerkData m_read;
    CTaellevaerkData m_edited;
    std::string m_lastNavn;
    bool m_stored = false;
    /// The definition was read: only then is it stored.
    bool m_laest = false;
    /// Where the count of changes stood when the definition was read or last stored.
    platform::db::Stand m_blik;
    wxChoice* m_kategori = nullptr;
    wxChoice* m_metode = nullptr;
    wxChoice* m_taellere = nullptr;
    wxRadioButton* m_typer[3] = {};
    wxStaticText* m_udtraek = nullptr;
    wxStaticText* m_tekstLabel = nullptr;
    std::vector<wxWindow*> m_automatisk;
    std::vector<wxWindow*> m_beregnet;
};
