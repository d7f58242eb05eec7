#include "app/ui/CWxMessageHook.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/stockitem.h>
#include <wx/window.h>

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

void SetDanishButtons(wxMessageDialog& dlg)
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
    wxMessageDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                        wxString::FromUTF8(text), wxString::FromUTF8(caption), style);
    SetDanishButtons(dlg);
    switch (dlg.ShowModal())
    {
    case wxID_YES: return Answer::Yes;
    case wxID_NO: return Answer::No;
    case wxID_OK: return Answer::Ok;
    default: return Answer::Cancel;
    }
}
