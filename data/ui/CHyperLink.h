#pragma once

#include <string>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>

/// A static text that works as a web link: underlined and coloured, with a hand cursor
/// and the address as tooltip; a click opens the address with the desktop's browser.
class CHyperLink : public wxGenericStaticText
{
public:
    static const wxColour kLinkColour;
    static const wxColour kVisitedColour;

    /// An empty address takes the label; an empty label shows the address. The style's
    /// alignment (wxALIGN_RIGHT, wxALIGN_CENTRE_HORIZONTAL) decides which edge fitting
    /// keeps.
    CHyperLink(wxWindow* parent, wxWindowID id, const std::string& label,
               const std::string& address = {}, long style = 0);

    void SetLink(const std::string& address);
    const std::string& GetLink() const { return m_address; }
    void MarkVisited(bool visited = true);
    bool IsVisited() const { return m_visited; }
    bool IsHovering() const { return m_hovering; }
    void ShowUnderline(bool underline = true);
    /// Whether FitToText resizes the control (on by default).
    void SetAdjustToFit(bool adjust) { m_adjustToFit = adjust; }
    /// Resizes the control to its text in the link font, keeping the edge its alignment
    /// names.
    void FitToText();
    /// The colour the text is drawn in now: hover, else visited, else link colour.
    wxColour GetTextColour() const;

    /// Opens the address: marks the link visited, or beeps and shows the error box.
    void OnClicked();
    /// Mouse over the control or not.
    void SetHovering(bool hovering);

    /// Opens an address with the desktop's browser; 0 when it was opened, otherwise a
    /// code of the error box's table.
    static int OpenUrl(const std::string& address);
    /// "Unable to open hyperlink:\n\n" and the text of the code.
    static std::string GetOpenErrorText(int code);
    static void ShowOpenError(int code);
    /// The rectangle fitted to a text of the size, for a control of the style.
    static wxRect FitRect(const wxRect& rect, const wxSize& text, long style);

private:
    void ApplyFont();
    void ApplyColour();

    std::string m_address;
    wxColour m_hoverColour;
    bool m_hovering = false;
    bool m_visited = false;
    bool m_underline = true;
    bool m_adjustToFit = true;
};
