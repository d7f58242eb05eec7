#include "app/ui/CWxMessageHook.h"

#include "data/ui/Placering.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/msgdlg.h> // before the generic box, which builds on its base
#include <wx/generic/msgdlgg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>
#include <wx/window.h>

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Default;
using platform::ui::Icon;

namespace
{

/// The widest a line of a message may be: room is left for the icon, the margins and the
/// window frame, so that the box fits a 1024 pixel wide screen.
int MaxLineWidth(const wxRect& area)
{
    return std::min(wxWindow::FromDIP(560, nullptr), area.width - wxWindow::FromDIP(200, nullptr));
}

/// Breaks the lines of text that are wider than maxWidth: between words, and inside a word
/// (a file path) only where the word alone is wider.
wxString WrapMessage(const wxString& text, int maxWidth)
{
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const auto width = [&dc](const wxString& s) { return dc.GetTextExtent(s).x; };
    wxString out;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            out += '\n';
        wxString line;
        for (wxString word : wxSplit(lines[i], ' ', '\0'))
        {
            const wxString joined = line.empty() ? word : line + ' ' + word;
            if (width(joined) <= maxWidth)
            {
                line = joined;
                continue;
            }
            if (!line.empty())
            {
                out += line + '\n';
                line.clear();
            }
            while (width(word) > maxWidth && word.length() > 1)
            {
                std::size_t fits = 1;
                while (fits < word.length() && width(word.Left(fits + 1)) <= maxWidth)
                    ++fits;
                out += word.Left(fits) + '\n';
                word = word.Mid(fits);
            }
            line = word;
        }
        out += line;
    }
    return out;
}

/// The button that Escape and the close box press: Annuller where the box has it, else the
/// safe answer of a Ja/Nej question, else OK. wx's own choice presses nothing in a Ja/Nej
/// box.
int EscapeId(long style, Default standard)
{
    if ((style & wxCANCEL) != 0)
        return wxID_CANCEL;
    if ((style & wxNO) != 0)
        return standard == Default::Yes ? wxID_YES : wxID_NO;
    return wxID_OK;
}

/// A message box placed over the main window; a short text under a long title is widened so
/// that GTK's title bar does not cut the title ("C… t").
class CMessageBox : public wxGenericMessageDialog
{
public:
    CMessageBox(wxWindow* parent, const wxString& text, const wxString& caption, long style,
                Default standard)
        : wxGenericMessageDialog(parent, text, caption, style)
    {
        SetEscapeId(EscapeId(style, standard));
    }

    int ShowModal() override
    {
        DoCreateMsgdialog();
        FitTitle(MainScreenArea());
        PlaceOverMainWindow(*this);
        return wxMessageDialogBase::ShowModal();
    }

private:
    void FitTitle(const wxRect& area)
    {
        // The title bar's font is usually bold and larger, and the window manager's buttons
        // stand beside it.
        const int wanted =
            std::min(GetTextExtent(GetTitle()).x * 3 / 2 + FromDIP(120), area.width);
        if (GetSize().x >= wanted)
            return;
        SetSize(wanted, -1);
        SetMinSize(GetSize());
        Layout();
    }
};

/// A message with more lines than a box has room for on the screen: the text in a field that
/// scrolls, above the same buttons.
class CLangBesked : public wxDialog
{
public:
    CLangBesked(wxWindow* parent, const wxString& text, const wxString& caption, long style,
                Default standard, const wxRect& area)
        : wxDialog(parent, wxID_ANY, caption)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* felt = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition,
                                    wxSize(MaxLineWidth(area) + FromDIP(40), area.height / 2),
                                    wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
        top->Add(felt, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
        const long knapper = style & (wxOK | wxCANCEL | wxYES_NO | wxNO_DEFAULT);
        top->Add(CreateSeparatedButtonSizer(knapper),
                 wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10)));
        SetSizerAndFit(top);
        SetEscapeId(EscapeId(style, standard));
        // Ja and Nej end the dialog as OK and Afbryd do.
        for (int id : {wxID_YES, wxID_NO})
            if (wxWindow* knap = FindWindow(id))
                knap->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); });
        PlaceOverMainWindow(*this);
    }
};

/// How many lines of the default font fit the screen in a message box, its icon, buttons
/// and frame left out.
std::size_t LinesThatFit(const wxRect& area)
{
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int line = std::max(1, dc.GetCharHeight());
    const int room = area.height - wxWindow::FromDIP(220, nullptr);
    return static_cast<std::size_t>(std::max(1, room / line));
}

Answer ShowBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon,
               Default standard)
{
    long style = 0;
    switch (buttons)
    {
    case Buttons::Ok: style = wxOK; break;
    case Buttons::OkCancel: style = wxOK | wxCANCEL; break;
    case Buttons::YesNo: style = wxYES_NO; break;
    case Buttons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    }
    if (standard == Default::No && (style & wxNO) != 0)
        style |= wxNO_DEFAULT;
    switch (icon)
    {
    case Icon::Information: style |= wxICON_INFORMATION; break;
    case Icon::Warning: style |= wxICON_WARNING; break;
    case Icon::Error: style |= wxICON_ERROR; break;
    case Icon::Question: style |= wxICON_QUESTION; break;
    }
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const wxRect area = MainScreenArea();
    const wxString wrapped = WrapMessage(wxString::FromUTF8(text), MaxLineWidth(area));
    int answer = wxID_CANCEL;
    if (wxSplit(wrapped, '\n', '\0').size() > LinesThatFit(area))
    {
        // The field wraps the lines itself, at its own width.
        CLangBesked dlg(parent, wxString::FromUTF8(text), wxString::FromUTF8(caption), style,
                        standard, area);
        answer = dlg.ShowModal();
    }
    else
    {
        CMessageBox dlg(parent, wrapped, wxString::FromUTF8(caption), style, standard);
        SetDanishButtons(dlg);
        answer = dlg.ShowModal();
    }
    switch (answer)
    {
    case wxID_YES: return Answer::Yes;
    case wxID_NO: return Answer::No;
    case wxID_OK: return Answer::Ok;
    default: return Answer::Cancel;
    }
}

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
    return ShowBox(text, caption, buttons, icon, Default::First);
}

Answer CWxMessageHook::ShowDefaultNo(const std::string& text, const std::string& caption,
                                     Buttons buttons, Icon icon)
{
    return ShowBox(text, caption, buttons, icon, Default::No);
}

Answer CWxMessageHook::ShowDefaultYes(const std::string& text, const std::string& caption,
                                      Buttons buttons, Icon icon)
{
    return ShowBox(text, caption, buttons, icon, Default::Yes);
}
