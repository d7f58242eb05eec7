/*
 * Gathers the pieces wxTextWrapper hands out into one string.
 */
#include "data/ui/Ombrydning.h"

#include <wx/textwrapper.h>

namespace
{

class CLinjer : public wxTextWrapper
{
public:
    wxString tekst;

protected:
    void OnOutputLine(const wxString& linje) override { tekst += linje; }
    void OnNewLine() override { tekst += '\n'; }
};

} // namespace

wxString Ombrudt(wxWindow& w, const wxString& tekst, int bredde)
{
    CLinjer linjer;
    // Wrap calls both overrides before it returns, so tekst is complete afterwards.
    linjer.Wrap(&w, tekst, bredde);
    return linjer.tekst;
}
