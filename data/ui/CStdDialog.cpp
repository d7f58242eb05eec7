#include "data/ui/CStdDialog.h"
#include "data/ui/Udsat.h"

#include "data/ui/Help.h"
#include "data/ui/CFeltKontrol.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace
{

bool IsInput(wxWindow* w)
{
    if (!w->IsEnabled() || !w->IsShown())
        return false;
    if (auto* text = dynamic_cast<wxTextCtrl*>(w))
        return text->IsEditable();
    return dynamic_cast<wxComboBox*>(w) || dynamic_cast<wxChoice*>(w) ||
           dynamic_cast<wxListBox*>(w) || dynamic_cast<wxCheckBox*>(w) ||
           dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxSpinCtrl*>(w) ||
           dynamic_cast<wxSpinCtrlDouble*>(w);
}

wxWindow* FindFirstInput(const wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (IsInput(child))
            return child;
        // Composite controls (a date field, a panel of fields) are searched inside.
        if (!dynamic_cast<wxTopLevelWindow*>(child) && child->IsShown() && child->IsEnabled())
            if (wxWindow* inner = FindFirstInput(child))
                return inner;
    }
    return nullptr;
}

} // namespace

CStdDialog::CStdDialog(wxWindow* parent, const char* title)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title)), m_body(new wxBoxSizer(wxVERTICAL))
{
    // wx lets Escape and the close box press OK when a dialog has no cancel button.
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &CStdDialog::OnCharHook, this);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        e.Skip();
        // After the controls are filled and GTK has put the focus on the default button.
        udsat::Kald(this, [this] {
            if (wxWindow* first = FirstInput())
                first->SetFocus();
        });
    });
}

void CStdDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F1 && !event.HasModifiers())
    {
        ShowProgramHelp(this);
        return;
    }
    if (event.GetKeyCode() != WXK_ESCAPE || event.HasModifiers())
    {
        event.Skip();
        return;
    }
    // Escape is Afbryd: the dialog's own cancel button when it has one, else a plain end
    // without storing anything.
    if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
    {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(cancel);
        cancel->GetEventHandler()->ProcessEvent(click);
        return;
    }
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
}

bool CStdDialog::TryBefore(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_BUTTON
        && (event.GetId() == wxID_OK || event.GetId() == GetAffirmativeId())
        && !feltkontrol::KontrollerFelter(this))
        return true;
    return wxDialog::TryBefore(event);
}

wxWindow* CStdDialog::FirstInput() const
{
    return FindFirstInput(this);
}

void CStdDialog::FinishLayout(long buttons, const char* okLabel)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_body, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    wxStdDialogButtonSizer* row = buttons != 0 ? CreateStdDialogButtonSizer(buttons) : nullptr;
    if (row != nullptr)
    {
        if (wxButton* ok = row->GetAffirmativeButton())
        {
            ok->SetLabel(wxString::FromUTF8(okLabel));
            // Before the dialog's own OK handling: an amount or date field that cannot be
            // read keeps the dialog open with the focus in it.
            ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
                if (feltkontrol::KontrollerFelter(this))
                    e.Skip();
            });
        }
        if (wxButton* cancel = row->GetCancelButton())
            cancel->SetLabel(wxString::FromUTF8("&Afbryd"));
        outer->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10)));
    }
    SetSizerAndFit(outer);
    SetMinSize(GetSize());
    CentreOnScreen();
}
