/*
 * Draws a clickable text that opens an address and shows its state by colour. The mouse events and
 * the setters change a flag, and ApplyColour or ApplyFont then carries it over to the control. A
 * click runs OpenUrl, which turns the opener's status into a code: 0 marks the link visited, and
 * another code goes to ShowOpenError. FitToText sizes the control by its label, with FitRect doing
 * the arithmetic.
 */
#include "data/ui/CHyperLink.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/shell/Shell.h"

#include <wx/settings.h>
#include <wx/utils.h>

namespace
{

// The error box's codes for what xdg-open reports: it could not be started, a file it
// was given does not exist, no program is set up for the address, or that program failed.
int ErrorCode(int xdgStatus)
{
    // Codes not listed pass through unchanged: status 1 stays 1, which has no text in
    // GetOpenErrorText and reads "Unknown Error (1) occurred." No status but 0 gives 0, so
    // OpenUrl's 0 always means success.
    switch (xdgStatus)
    {
    case -1: return 31;
    case 2: return 2;
    case 3: return 31;
    case 4: return 27;
    default: return xdgStatus;
    }
}

} // namespace

const wxColour CHyperLink::kLinkColour(0x00, 0x00, 0xEE);
const wxColour CHyperLink::kVisitedColour(0x55, 0x1A, 0x8B);

CHyperLink::CHyperLink(wxWindow* parent, wxWindowID id, const std::string& label,
                       const std::string& address, long style)
    : wxGenericStaticText(parent, id, wxString::FromUTF8(label.empty() ? address : label),
                          wxDefaultPosition, wxDefaultSize, style),
      m_address(address.empty() ? label : address),
      m_hoverColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT))
{
    // The font comes before FitToText, which measures the label in the control's current font.
    ApplyFont();
    ApplyColour();
    FitToText();
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetToolTip(wxString::FromUTF8(m_address));
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { OnClicked(); });
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) {
        // Hover events are passed on with Skip, so that wx's own handling of them still runs.
        SetHovering(true);
        e.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        SetHovering(false);
        e.Skip();
    });
}

void CHyperLink::SetLink(const std::string& address)
{
    // Only the target and the tooltip change: the label stays as it was, and so does the visited
    // mark.
    m_address = address;
    FitToText();
    SetToolTip(wxString::FromUTF8(m_address));
}

void CHyperLink::MarkVisited(bool visited)
{
    m_visited = visited;
    ApplyColour();
}

void CHyperLink::ShowUnderline(bool underline)
{
    m_underline = underline;
    ApplyFont();
}

void CHyperLink::SetHovering(bool hovering)
{
    // Without a change of state there is nothing to recolour or repaint.
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    ApplyColour();
}

wxColour CHyperLink::GetTextColour() const
{
    // Hovering hides the visited colour, which returns when the mouse leaves.
    if (m_hovering)
        return m_hoverColour;
    return m_visited ? kVisitedColour : kLinkColour;
}

void CHyperLink::ApplyFont()
{
    wxFont font = GetFont();
    font.SetUnderlined(m_underline);
    SetFont(font);
    Refresh();
}

void CHyperLink::ApplyColour()
{
    SetForegroundColour(GetTextColour());
    Refresh();
}

wxRect CHyperLink::FitRect(const wxRect& rect, const wxSize& text, long style)
{
    wxRect fitted = rect;
    fitted.height = text.y;
    if (style & wxALIGN_CENTRE_HORIZONTAL)
    {
        // Both edges move inwards by half the difference (outwards for a wider text), so
        // the centre stays.
        const int d = (rect.width - text.x) / 2;
        // With x 10, width 100 and a text of 60, d is 20: x becomes 30 and the width 60, with the
        // centre still at 60. An odd difference is rounded, so width 101 gives 61.
        fitted.x = rect.x + d;
        fitted.width = rect.width - 2 * d;
    }
    else if (style & wxALIGN_RIGHT)
    {
        // The right edge stays: x 10, width 100 and a text of 60 give x 50 and width 60, ending at
        // 110 as before.
        fitted.x = rect.x + rect.width - text.x;
        fitted.width = text.x;
    }
    else
    {
        fitted.width = text.x;
    }
    return fitted;
}

void CHyperLink::FitToText()
{
    if (!m_adjustToFit)
        return;
    const wxSize text = GetTextExtent(GetLabel());
    const wxRect fitted = FitRect(GetRect(), text, GetWindowStyle());
    SetSize(fitted);
    // The minimum size follows the text too, so that a sizer doesn't shrink the control below it;
    // the cached best size is dropped for the same reason.
    SetMinSize(fitted.GetSize());
    InvalidateBestSize();
}

int CHyperLink::OpenUrl(const std::string& address)
{
    const int status = platform::shell::Open(address);
    return status == 0 ? 0 : ErrorCode(status);
}

std::string CHyperLink::GetOpenErrorText(int code)
{
    const char* text = nullptr;
    switch (code)
    {
    case 0: text = "The operating system is out\nof memory or resources."; break;
    case 2: text = "The specified file was not found."; break;
    case 3: text = "The specified path was not found."; break;
    case 5: text = "The operating system denied\naccess to the specified file."; break;
    case 8: text = "There was not enough memory to complete the operation."; break;
    case 11: text = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."; break;
    case 26: text = "A sharing violation occurred. "; break;
    case 27: text = "The filename association is\nincomplete or invalid."; break;
    case 28:
        text = "The DDE transaction could not\nbe completed because the request timed out.";
        break;
    case 29: text = "The DDE transaction failed."; break;
    case 30:
        text = "The DDE transaction could not\nbe completed because other DDE transactions\n"
               "were being processed.";
        break;
    case 31: text = "There is no application associated\nwith the given filename extension."; break;
    case 32: text = "The specified dynamic-link library was not found."; break;
    default: break;
    }
    // A code without a case leaves text null and is shown by its number.
    const std::string detail =
        text ? std::string(text) : platform::text::Format("Unknown Error (%d) occurred.", code);
    return "Unable to open hyperlink:\n\n" + detail;
}

void CHyperLink::ShowOpenError(int code)
{
    platform::ui::Warning(GetOpenErrorText(code));
}

void CHyperLink::OnClicked()
{
    const int code = OpenUrl(m_address);
    if (code == 0)
    {
        // Only a successful opening marks the link; after a failure it keeps its earlier colour.
        MarkVisited(true);
        return;
    }
    wxBell();
    ShowOpenError(code);
}
