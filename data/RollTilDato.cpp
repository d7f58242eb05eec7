#include "data/RollTilDato.h"

#include "data/CMedarbejderData.h"
#include "data/MedarbejdereColumns.h"
#include "platform/Text.h"

#include <string_view>
#include <type_traits>
#include <variant>

namespace
{

using tabelkolonner::Overfoersel;

// The columns whose roll-over is a rule of their own.
void Egen(std::string_view name, CMedarbejderData& d)
{
    if (name == "koersel_til_dato_sidste_periode")
    {
        // Mileage and the tax-free allowance run in one sum.
        d.koersel_til_dato_sidste_periode = d.koersel_til_dato;
        d.koersel_til_dato = d.koersel_til_dato + (d.koersel + d.rejse);
    }
    else if (name == "frikort_rest_sidste_periode")
        d.frikort_rest_sidste_periode = d.frikort_rest;
    else if (name == "ndagp_til_dato")
        d.ndagp_til_dato = d.ndagp_til_dato + d.ndagp;
    else if (name == "off_rest_sidste_periode")
        // A remainder of at most one øre is rounding left-over, not money still to withhold.
        d.off_rest_sidste_periode = d.off_rest <= 0.01 ? 0 : d.off_rest;
    else if (name == "dagptxt")
    {
        // The old payslip text for two waiting days became the three-day text.
        if (platform::text::EqualsNoCase(d.dagptxt, "Dagpenge 1.+ 2. ledighedsdag"))
            d.dagptxt = "Dagpenge 1. - 3. ledighedsdag";
    }
    else if (name == "sammensat_felt1")
    {
        // Both balances are computed from the period's old values before these are cleared.
        const double nySaldoDage = d.GetFeriefridageNySaldoDage();
        const double nySaldoBeloeb = d.GetFeriefridageNySaldoBeloeb();
        d.feriefridageSaldoDage = nySaldoDage;
        d.feriefridageSaldoBeloeb = nySaldoBeloeb;
        d.feriefridageOpskrivDage = 0;
        d.feriefridageOpskrivBeloeb = 0;
        d.feriefridageAfholdDage = 0;
        d.feriefridageUdbetalDage = 0;
    }
}

} // namespace

void RollTilDato(CMedarbejderData& d)
{
    // The sums and the own rules first: they read period amounts that are cleared after.
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
    {
        const tabelkolonner::OverfoerRolle<CMedarbejderData>& rolle = column.roller.overfoer;
        if (rolle.regel == Overfoersel::Summeres)
        {
            // The partner takes the sum as last computed; the sum then adds the period.
            d.*std::get<double CMedarbejderData::*>(column.member) = d.*rolle.sum;
            d.*rolle.sum = d.*rolle.sum + d.*rolle.beloeb;
        }
        else if (rolle.regel == Overfoersel::Egen)
            Egen(column.field.name, d);
    }
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
        if (column.roller.overfoer.regel == Overfoersel::Nulstilles)
            std::visit(
                [&d](auto member) {
                    if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                        d.*member = {};
                },
                column.member);
}
