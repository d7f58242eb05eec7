/*
 * Maps view numbers to the functions that create the screens. RegisterViewFactory fills the table
 * and MakeView reads it, giving a placeholder for a valid number without a factory.
 * DefaultViewTitle supplies the titles that CView and the placeholder use, built from the number
 * and the document.
 */
#include "data/ui/CViewRegistry.h"

#include "data/CLoenDoc.h"
#include "data/SwitchboardRules.h"
#include "data/ui/CView.h"

#include <array>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

// The view number is the index itself, hence one slot more than kLastView. A null slot means that
// nothing is registered.
std::array<ViewFactory, switchboard::kLastView + 1>& Factories()
{
    // A function-local table, so that registrations from other files' static
    // initialisers never run before it exists.
    static std::array<ViewFactory, switchboard::kLastView + 1> factories{};
    return factories;
}

/// Stands in for a screen whose subsystem is not built yet.
class CPlaceholderView : public CView
{
public:
    CPlaceholderView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
        : CView(parent, doc, kontekst)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_text = new wxStaticText(this, wxID_ANY, wxString());
        sizer->Add(m_text, wxSizerFlags().Border(wxALL, FromDIP(20)));
        SetSizer(sizer);
    }

    void OnInitialUpdate() override
    {
        // The base version runs first, so that the view takes its company from the document like
        // other views.
        CView::OnInitialUpdate();
        // Built once, as the real screens cache their titles.
        m_title = DefaultViewTitle(GetViewNumber(), GetDocument());
        m_text->SetLabel(wxString::FromUTF8(m_title + "\n\nDette skærmbillede findes ikke i "
                                                      "programmet."));
        // The label was empty when the sizer was set, so the text needs a new layout to get its
        // room.
        Layout();
    }

    std::string GetTitle() override { return m_title; }

private:
    wxStaticText* m_text = nullptr;
    std::string m_title;
};

} // namespace

bool RegisterViewFactory(int n, ViewFactory factory)
{
    // A number outside the range is ignored, since it would index past the table; a second
    // registration of the same number replaces the first. The result is true either way, so it
    // tells nothing about success, but it lets a static variable's initialiser make the call.
    if (switchboard::IsViewNumber(n))
        Factories()[n] = factory;
    return true;
}

ViewFactory FindViewFactory(int n)
{
    // Null covers both an invalid number and a valid one without a factory.
    return switchboard::IsViewNumber(n) ? Factories()[n] : nullptr;
}

bool IsViewRegistered(int n)
{
    return FindViewFactory(n) != nullptr;
}

CView* MakeView(int n, wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
{
    // Null comes back here only for an invalid number; a valid one without a factory still gets a
    // window, the placeholder below.
    if (!switchboard::IsViewNumber(n))
        return nullptr;
    if (const ViewFactory factory = Factories()[n])
        return factory(parent, doc, kontekst);
    return new CPlaceholderView(parent, doc, kontekst);
}

std::string DefaultViewTitle(int n, const CLoenDoc& doc)
{
    // Read at each call, so a title built again after the company's name has changed shows the new
    // name.
    const std::string& navn = doc.GetFirmaNavn();
    switch (n)
    {
    case 1: return "Virksomheder";
    case 2: return "Menu";
    case 3: return "Medarbejdere - " + navn;
    case 4: return "Løn - " + navn;
    case 5: return "Bogføring - " + navn;
    case 7: return "Pension - " + navn;
    case 8: return "Feriepenge - " + navn;
    case 9: return "Overførsel af løn - " + navn;
    case 10: return "Mærkedage - " + navn;
    case 11: return "Total for virksomhed - " + navn;
    case 12: return "Lønoplysningssedler - " + navn;
    case 13: return "Ferieregnskab - " + navn;
    case 14: return "Beløb til Skat - " + navn;
    case 15: return "Årstotal pr. medarbejder - " + navn;
    case 16:
        // The one title that depends on the view parameter: 1 gives the LetLøn text, and any other
        // value the eIndkomst text.
        return doc.GetViewParameter() == 1 ? "LetLøn - indberetning til Skat"
                                           : "eIndkomst - indberetning til Skat";
    case 17: return "Lav selv en udskrift - " + navn;
    case 18: return "DA-Barsel";
    case 19: return "Løn-indtastning - " + doc.GetSeNr() + "   " + navn;
    case 20: return "Statistik";
    case 21: return "Sammenlign med sidste periode - " + navn;
    case 22: return "eFeriekort - " + navn;
    case 23: return "Kompetencefonde - " + navn;
    case 24: return "Fortsættende funktionærer i ferieår 9999 (1.9.2019 - 31.8.2020) - " + navn;
    case 25: return "Betaling til FerieKonto - " + navn;
    // Numbers without a case, such as 6, get an empty title.
    default: return {};
    }
}
