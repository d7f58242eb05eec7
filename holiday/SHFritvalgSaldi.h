#pragma once

#include "data/CMedarbejderData.h"

/// The SH and free-choice balances to date of a pay row as read: untaxed (gross) and taxed
/// (net), less what went to pension, to taxation and to payout.
struct SHFritvalgSaldi
{
    double shBrutto = 0.0;
    double shNetto = 0.0;
    double fvBrutto = 0.0;
    double fvNetto = 0.0;

    explicit SHFritvalgSaldi(const CMedarbejderData& m)
        : shBrutto(m.sh_til_dato_sidste_periode + m.sh - m.sh_saldo_til_pens_beloeb -
                   m.sh_til_pens_periode - m.sh_ubeskat_til_beskat - m.sh_til_beskat),
          shNetto(m.sh_beskat + m.sh_beskat_til_dato_sidste_periode - m.sh_beskat_til_udbetaling),
          fvBrutto(m.fv_til_dato_sidste_periode + m.fv - m.fv_saldo_til_pens_beloeb -
                   m.fv_til_pens_periode - m.fv_ubeskat_til_beskat - m.fv_til_beskat),
          fvNetto(m.fv_beskat + m.fv_beskat_til_dato_sidste_periode - m.fv_beskat_til_udbetaling)
    {
    }
};
