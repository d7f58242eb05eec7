/*
 * Makes, sets up and reads a group of three date-basis radios, where a radio's place in the array
 * is its basis number.
 */
#include "taxreport/ui/Datobasis.h"

#include "data/ui/WxText.h"

#include <wx/radiobut.h>

namespace datobasis
{
Radios Lav(wxWindow* parent, const std::array<int, 3>& ids)
{
    // wxRB_GROUP on the first radio starts the group and the next two join it, so checking one
    // clears the others.
    return {new wxRadioButton(parent, ids[0], U("Brug disp-/slutdato for hhv. "
                                                "bag-/forudlønnede"),
                              wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
            new wxRadioButton(parent, ids[1], U("Brug slutdato")),
            new wxRadioButton(parent, ids[2], U("Brug dispositionsdato"))};
}

void Init(const Radios& radios, bool tilbydes, int valgt)
{
    for (wxRadioButton* r : radios)
    {
        r->Show(tilbydes);
        r->Enable(tilbydes);
    }
    radios[static_cast<std::size_t>(valgt)]->SetValue(true);
}

int Valgt(const Radios& radios)
{
    return radios[2]->GetValue() ? 2 : radios[1]->GetValue() ? 1 : 0;
}
} // namespace datobasis
