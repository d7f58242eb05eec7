#pragma once

#include "companies/CFirmaData.h"
#include "payments/CBankLinje.h"

#include <string>
#include <vector>

class CUdskrift;

/// What the letter to the bank shows.
struct BankBrevData
{
    std::string seNr;
    CFirmaData firma;
    /// The lines to pay (pension lines only when they go with it).
    std::vector<CBankLinje> linjer;
    bool medPension = false;
    platform::CDateTime idag;
    /// Millimetres from the print settings: letterhead (0: plain paper), fold mark and the
    /// envelope window's left and top edge.
    int brevhoved = 0;
    int foldestreg = 0;
    int xRude = 0;
    int yRude = 0;
};

/// Draws the letter that asks the bank to make the transfers (page -1: measuring only).
void SkrivBankBrev(CUdskrift& u, int& page, int toOutput, const BankBrevData& d);
