#include "app/ui/CWxMessageHook.h"

#include <wx/app.h>
#include <wx/msgdlg.h> // before the generic box, which builds on its base
#include <wx/generic/msgdlgg.h>
#include <wx/stockitem.h>
#include <wx/window.h>

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace
{

/// A message box that GTK's title bar does not cut: the native box takes only the width of
/// its text, so a short text under a longer title showed "C… t".
class CMessageBox : public wxGenericMessageDialog
{
public:
    using wxGenericMessageDialog::wxGenericMessageDialog;

    int ShowModal() override
    {
        DoCreateMsgdialog();
        FitTitle();
        return wxMessageDialogBase::ShowModal();
    }

private:
    void FitTitle()
    {
        // The title bar's font is usually bold and larger, and the window manager's buttons
        // stand beside it.
        const int wanted = GetTextExtent(GetTitle()).x * 3 / 2 + FromDIP(120);
        if (GetSize().x >= wanted)
            return;
        SetSize(wanted, -1);
        SetMinSize(GetSize());
        Layout();
        CentreOnParent();
    }
};

} // namespace

void SetDanishButtons(wxMessageDialogBase& dlg)
{
    dlg.SetYesNoCancelLabels(wxGetStockLabel(wxID_YES), wxGetStockLabel(wxID_NO),
                             wxGetStockLabel(wxID_CANCEL));
    dlg.SetOKCancelLabels(wxGetStockLabel(wxID_OK), wxGetStockLabel(wxID_CANCEL));
}

Answer CWxMessageHook::Show(const std::string& text, const std::string& caption,
                            Buttons buttons, Icon icon)
{
    long style = 0;
    switch (buttons)
    {
    case Buttons::Ok: style = wxOK; break;
    case Buttons::OkCancel: style = wxOK | wxCANCEL; break;
    case Buttons::YesNo: style = wxYES_NO; break;
    case Buttons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    }
    switch (icon)
    {
    case Icon::Information: style |= wxICON_INFORMATION; break;
    case Icon::Warning: style |= wxICON_WARNING; break;
    case Icon::Error: style |= wxICON_ERROR; break;
    case Icon::Question: style |= wxICON_QUESTION; break;
    }
    CMessageBox dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxString::FromUTF8(text),
                    wxString::FromUTF8(caption), style);
    SetDanishButtons(dlg);
    switch (dlg.ShowModal())
    {
    case wxID_YES: return Answer::Yes;
    case wxID_NO: return Answer::No;
    case wxID_OK: return Answer::Ok;
    default: return Answer::Cancel;
    }
}
