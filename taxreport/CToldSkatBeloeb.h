#pragma once

#include "platform/DateTime.h"

#include <map>
#include <string>
#include <tuple>

class CLoenDatabase;
class CUdskrift;

/// What a company owes Skat month by month: the AM contribution and the A-tax of its pay
/// rows, by each of the three date bases, for every year that has pay rows.
class CToldSkatBeloeb
{
public:
    struct Maaned
    {
        double am = 0.0;
        double aSkat = 0.0;
    };

    /// Reads every pay row of the company with both an end and a disposition date.
    CToldSkatBeloeb(CLoenDatabase* database, const std::string& seNr);

    /// Basis 0: disposition date for rows dated by it, else end date; 1 end date;
    /// 2 disposition date.
    Maaned Get(int basis, int aar, int maaned) const;
    /// The label of the AM column: "AM + SP-bidrag" before July 2004 on screen, before
    /// 2005 in print.
    static std::string AmTekst(int aar, int maaned);
    static std::string AmTekstUdskrift(int aar);
    /// One month on or back; no limit on the year.
    static void Naeste(int& aar, int& maaned);
    static void Forrige(int& aar, int& maaned);

    /// The year's printout: twelve months and the year's totals, the shown month in bold.
    void Udskriv(CUdskrift& u, int& page, int toOutput, int basis, int aar, int maaned,
                 const std::string& firmaLinje, const platform::CDateTime& idag) const;

private:
    std::map<std::tuple<int, int, int>, Maaned> m_beloeb;
};
