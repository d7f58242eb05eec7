/*
 * Lets the user pick dates from the company's pay runs and puts them into the selection it was
 * given. Both lists are read at construction; ShowCurrent points m_vist at one of them and fills
 * the list box from it, and TransferDataFromWindow turns the selected rows back into dates through
 * the same pointer. The selection's date column decides both what is read and the caption.
 */
#include "employees/ui/CVaelgDatoerDlg.h"

#include "data/ui/WxText.h"
#include "data/SkaermDato.h"
#include "employees/CUdvaelgelse.h"

#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
const char* Caption(int dateColumn)
{
    switch (dateColumn)
    {
    case CUdvaelgelse::kEfterAfloening:
        return "Vælg datoer";
    case CUdvaelgelse::kSlutdato:
        return "Vælg slutdatoer";
    default:
        return "Vælg dispositionsdatoer";
    }
}
} // namespace

CVaelgDatoerDlg::CVaelgDatoerDlg(const std::string& seNr, CMedarbejdereTabel& tabel,
                                 CUdvaelgelse& udvaelgelse, wxWindow* parent)
    : CStdDialog(parent, Caption(udvaelgelse.dateColumn)), m_udvaelgelse(udvaelgelse)
{
    // Emptied at once and not on OK, so a cancelled dialog also leaves the selection without
    // dates.
    m_udvaelgelse.dates.clear();
    m_nuvaerende = CUdvaelgelse::LoadDates(tabel, seNr, udvaelgelse.dateColumn, true);
    m_samtlige = CUdvaelgelse::LoadDates(tabel, seNr, udvaelgelse.dateColumn, false);

    const int gap = FromDIP(6);
    m_nuRadio = new wxRadioButton(this, ID_NUVAERENDE,
                                  U("&vælg blandt nuværende, ikke-afsluttede, lønkørsler"),
                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_alleRadio = new wxRadioButton(this, ID_SAMTLIGE,
                                    U("v&ælg blandt samtlige lønkørsler igennem tiden"));
    Body()->Add(m_nuRadio, wxSizerFlags().Border(wxBOTTOM, gap / 2));
    Body()->Add(m_alleRadio, wxSizerFlags().Border(wxBOTTOM, gap));
    Body()->Add(new wxStaticText(this, ID_LABEL,
                                 U(std::string(Caption(udvaelgelse.dateColumn)) + ":")));
    m_liste = new wxListBox(this, ID_LISTE, wxDefaultPosition, wxSize(FromDIP(220), FromDIP(200)),
                            0, nullptr, wxLB_EXTENDED);
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    FinishLayout(wxOK | wxCANCEL, "&Ok");

    m_nuRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowCurrent(true); });
    m_alleRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowCurrent(false); });
    ShowCurrent(true);
}

// Row i of the list box must stay entry i of *m_vist, so the pointer and the rows change together
// and the list box is created unsorted. Switching drops the rows chosen so far.
void CVaelgDatoerDlg::ShowCurrent(bool current)
{
    m_nuRadio->SetValue(current);
    m_alleRadio->SetValue(!current);
    m_vist = current ? &m_nuvaerende : &m_samtlige;
    m_liste->Clear();
    for (const platform::CDateTime& dato : *m_vist)
        m_liste->Append(U(SkaermDato(dato)));
}

bool CVaelgDatoerDlg::TransferDataFromWindow()
{
    wxArrayInt valgte;
    m_liste->GetSelections(valgte);
    // The order of the selected rows is not guaranteed, so they are sorted to add the dates in
    // list order. With no row selected nothing is added.
    valgte.Sort([](int* a, int* b) { return *a - *b; });
    for (int i : valgte)
        m_udvaelgelse.dates.push_back((*m_vist)[static_cast<std::size_t>(i)]);
    return true;
}
