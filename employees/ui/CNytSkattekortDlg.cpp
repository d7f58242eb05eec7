/*
 * Asks for the date from which a new tax card applies and hands it back through the caller's own
 * date object. The constructor builds a date picker and a text field and lets a setting show one
 * of them; TransferDataToWindow fills both, and TransferDataFromWindow reads the one in use. The
 * caller's date changes when the entry is both valid and later than the lower bound.
 */
#include "employees/ui/CNytSkattekortDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "platform/MessageHook.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

CNytSkattekortDlg::CNytSkattekortDlg(platform::CDateTime& dato,
                                     const platform::CDateTime& lower, CLoenDatabase* database,
                                     wxWindow* parent)
    : CStdDialog(parent, "Nyt skattekort"), m_dato(dato), m_lower(lower)
{
    // Without a database the default of true stands, so the picker is shown.
    if (database != nullptr)
        m_picker = CSettingsExtraTabel(database).UseDatePickers();
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Anvendelsestidspunkt for det nye skattekort")));
    // Both controls stand at the same place; the setting decides which one is used.
    m_vaelger = new CDatoVaelger(this, ID_DATOVAELGER);
    m_felt = new CTekstFelt(this, ID_DATOFELT, CFeltArt::Dato());
    Body()->Add(m_vaelger);
    Body()->Add(m_felt);
    m_vaelger->Enable(m_picker);
    m_vaelger->Show(m_picker);
    m_felt->Enable(!m_picker);
    m_felt->Show(!m_picker);
    FinishLayout(wxOK | wxCANCEL, "&Ok");
}

bool CNytSkattekortDlg::TransferDataToWindow()
{
    m_vaelger->SetValue(ToWx(m_dato));
    m_felt->ChangeValue(U(SkaermDato(m_dato)));
    return true;
}

bool CNytSkattekortDlg::TransferDataFromWindow()
{
    platform::CDateTime dato;
    bool gyldig = false;
    if (m_picker)
    {
        dato = FromWx(m_vaelger->GetValue());
        gyldig = dato.IsValid();
    }
    else
    {
        gyldig = feltkontrol::Dato(m_felt, dato);
    }
    if (!gyldig)
    {
        ui::Message("Fejl i dato", ui::Buttons::Ok, ui::Icon::Error, ui::kAppTitle);
        // The cast gives both branches one type, since the two control pointers have different
        // classes.
        wxWindow* field = m_picker ? static_cast<wxWindow*>(m_vaelger) : m_felt;
        field->SetFocus();
        if (!m_picker)
            m_felt->SelectAll();
        return false;
    }
    // A date equal to the bound is refused too.
    if (dato <= m_lower)
    {
        ui::Message("Datoen skal være nyere end det seneste skattekort!", ui::Buttons::Ok,
                    ui::Icon::Error, "Fejl");
        return false;
    }
    m_dato = dato.DateOnly();
    return true;
}
