#pragma once

#include "platform/DateTime.h"

#include <string>

/// One income report of the register: one row of "Letloendata".
class CLetloendataData
{
public:
    int id = 0;
    std::string hovedident;
    /// 0 income report, 1 reversal of report refid, 2 tax-card request.
    int type = 0;
    int refid = 0;
    platform::CDateTime opretdato;
    platform::CDateTime datosend;
    platform::CDateTime start;
    platform::CDateTime slut;
    bool bSlut = false;
    /// 0 each row by its own dating, 1 end date, 2 disposition date, -1 not used.
    int brugdato = 0;
    std::string filnavn;
    double a_indkomst = 0.0;
    double a_skat = 0.0;
    double ambi = 0.0;
    double mp = 0.0;
    double atp = 0.0;
    double feriep = 0.0;
    double feriedage = 0.0;
    double lonindhold = 0.0;
    bool bLet = false;
    platform::CDateTime datosend_start;
    platform::CDateTime datosend_slut;
    std::string indberetHovedIdent;

    /// Every member but bSlut equal: texts and numbers exactly, dates by value and status.
    bool IsEqual(const CLetloendataData& other) const;
    /// The eight totals set to 0.
    void ClearTotals();
};

/// One company of a report: one row of "LetloenSEdata".
class CLetloenSEdataData
{
public:
    int refid = 0;
    std::string senr;
    /// Ident of the company's first section in the last main file made.
    std::string ident;
};

/// One tax-card request, or a released company (cpr "alle", skattekort -1): one row of
/// "LetloenCPRdata".
class CLetloenCPRdataData
{
public:
    static constexpr const char* kAlle = "alle";

    int refid = -1;
    std::string senr;
    std::string cpr;
    /// 0 main card / unknown, 1 secondary card, 2 and 3 the same again; -1 none.
    int skattekort = -1;
    platform::CDateTime anvendfra;

    void Assign(const CLetloenCPRdataData& other) { *this = other; }
};
