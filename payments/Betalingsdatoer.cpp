/*
 * Finds the payments dated before today and lets the user decide whether the file is made with
 * them. Dates are compared without their time of day, and one question covers the whole list.
 */
#include "payments/Betalingsdatoer.h"

#include "data/SkaermDato.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <set>
#include <utility>

namespace ui = platform::ui;

bool GodkendPasseredeDatoer(const std::vector<DateretBetaling>& betalinger,
                            const platform::CDateTime& idag)
{
    const platform::CDateTime dag = idag.DateOnly();
    // One line per employee and date: net pay and pensions of a row share their date.
    std::set<std::pair<std::string, double>> naevnt;
    std::string liste;
    for (const DateretBetaling& b : betalinger)
    {
        if (!(b.dato.DateOnly() < dag))
            continue;
        // The key is name and day together: two lines for one employee on one date give one entry,
        // two past dates give two.
        if (!naevnt.emplace(b.hvem, b.dato.DateOnly().GetOleDate()).second)
            continue;
        liste += "\n" + platform::text::ControlToBlank(b.hvem) + ": " + SkaermDato(b.dato);
    }
    if (naevnt.empty())
        return true;
    return ui::Message("Følgende betalinger er dateret før i dag (" + SkaermDato(dag)
                           + "), og banken kan afvise dem eller udføre dem for sent:\n" + liste
                           + "\n\nSkal filen dannes alligevel med disse datoer?",
                       ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!", ui::Default::No)
           == ui::Answer::Yes;
}
