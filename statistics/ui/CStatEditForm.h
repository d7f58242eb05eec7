#pragma once

#include "statistics/CStatEdit.h"

#include "data/ui/CView.h"

#include <memory>
#include <optional>
#include <string>

class CDatoVaelger;
class CLoenDatabase;
class wxButton;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

/// View 20 "Statistik": one statistics run's employees, their spells and the field values
/// of each spell, with the user's corrections. Everything is stored when the user leaves
/// the field, the spell, the employee or the form.
class CStatEditForm : public CView
{
public:
    enum
    {
        IDD = 175,
        ID_MEDARBEJDER = 1544,
        ID_PERIODE = 1545,
        ID_FELTER = 1546,
        ID_BESKRIVELSE = 1547,
        ID_HENTET = 1548,
        ID_ANSAETTELSE = 1549,
        ID_ANSATDATO = 1550,
        ID_AFLFORM = 1551,
        ID_START = 1552,
        ID_SLUT = 1553,
        ID_DATO200 = 1554,
        ID_DATO300 = 1555,
        ID_DATO400 = 1556,
        ID_RETUR = 1557,
        ID_UDTRAEK = 1558,
        ID_KORREKTION = 1487,
        ID_IALT = 1488,
        ID_START_TEKST = 1890,
        ID_SLUT_TEKST = 1891,
        ID_ANSATDATO_TEKST = 1892,
        ID_DATO200_TEKST = 1893,
        ID_DATO300_TEKST = 1894,
        ID_DATO400_TEKST = 1895
    };

    CStatEditForm(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);
    ~CStatEditForm() override;

    void OnInitialUpdate() override;
    std::string GetTitle() override { return "Statistik"; }

    void OnSelEmployee();
    void OnSelSpell();
    void OnSelAfloenningsform();
    void OnSelField();
    void OnUdtraek();
    void OnKillFocusKorrektion();
    void OnRetur();

    CStatEdit* Edit() { return m_edit.get(); }
    wxWindow* Control(int id) const { return FindWindow(id); }

private:
    /// A field holding a text it refuses keeps a form that can stay open, with one message
    /// (Afvist); so does a correction or a spell's data that could not be stored (Fejlet,
    /// told with the cause). At the program's end what the fields take is stored.
    lagring::Udfald DoStore(lagring::Lukning lukning) override;
    void Build();
    void LoadEmployee();
    void LoadSpell();
    /// The chosen spell's dates, kind of employment and salary form into the controls.
    void ShowSpellDates();
    void FillFieldList();
    void ShowField();
    void UpdateIalt();
    /// Store the shown correction and the spell's data; false when one could not be stored
    /// (told), the form then staying as typed.
    bool SaveFieldValue();
    bool SaveSpellDates();
    bool Gem();
    void SetDate(int picker, int text, const platform::CDateTime& date);
    /// The date of one field: unset when blank, nothing when the field refuses its text.
    std::optional<platform::CDateTime> GetDate(int picker, int text) const;

    CLoenDatabase* m_database;
    std::unique_ptr<CStatEdit> m_edit;
    bool m_datePickers = true;
    bool m_enabled = false;
    int m_field = -1;
    /// The choices whose values are shown: a failed store puts a new choice back.
    int m_valgtMedarbejder = -1;
    int m_valgtPeriode = -1;
    int m_valgtAflform = -1;

    wxChoice* m_medarbejder = nullptr;
    wxChoice* m_periode = nullptr;
    wxChoice* m_ansaettelse = nullptr;
    wxChoice* m_aflform = nullptr;
    wxListBox* m_felter = nullptr;
    wxStaticText* m_beskrivelse = nullptr;
    wxTextCtrl* m_hentet = nullptr;
    wxTextCtrl* m_korrektion = nullptr;
    wxTextCtrl* m_ialt = nullptr;
    wxButton* m_udtraek = nullptr;
};
