#pragma once

#include "bookkeeping/CBogfBilag.h"

/// A voucher line of a fixed key with its account and amount.
inline CBogfLinie Linie(const char* label, const char* key, const char* account, bool debit,
                        double amount)
{
    CBogfLinie l;
    l.label = label;
    l.postingKey = key;
    l.account = account;
    l.debit = debit;
    l.amount = amount;
    return l;
}
