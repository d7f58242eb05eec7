#pragma once

// The state the sections of one payslip share while it is laid out.

#include "payslips/CLoensedelUdskrift.h"

#include "data/CBeloebFormat.h"
#include "employees/CTillaegFradragData.h"
#include "platform/Text.h"
#include "statistics/Godtgoerelse.h"

#include <string>
#include <vector>

struct CLoensedelUdskrift::Layout
{
    Layout(CUdskrift& writer, int& pageCounter, int pageToOutput, const CMedarbejderData& row,
           const CMedarbejdereExtraData* extraRow, const LoensedelKilder& kilder, bool textMode)
        : u(writer), page(pageCounter), toOutput(pageToOutput), m(row), extra(extraRow),
          k(kilder), tekst(textMode)
    {
    }

    CUdskrift& u;
    int& page;
    int toOutput;
    const CMedarbejderData& m;
    const CMedarbejdereExtraData* extra;
    const LoensedelKilder& k;
    bool tekst;

    CBeloebFormat fmt;
    /// The year of the pay date.
    int aar = 0;
    /// "multimedie" before 2012, else "fri telefon m.m.".
    std::string godeOrd;
    /// Set by the first pay line: later benefits and additions carry "+".
    bool loenFlag = false;
    /// Set by a printed pension line; chooses the AM-bidrag caption.
    bool pensionFlag = false;
    /// Set when something the payslip shows could not be read.
    bool ufuldstaendig = false;
    /// The counter definitions when the sources hold none, read once for the payslip.
    std::vector<CTaellevaerkData> taellere;
    bool taellereLaest = false;
    /// The taxable parts of this period's jubilee gratuity and severance pay.
    godtgoerelse::Godtgoerelser skattepligtigGodtg;

    /// The period's addition/deduction lines in kode and id order, and the next unread.
    std::vector<CTillaegFradragData> linjer;
    std::size_t naesteLinje = 0;

    std::string A(double x) { return fmt.Format(x); }
    std::string N(double x) { return fmt.FormatNoZeroDecimals(x); }
    std::string T(double x) { return fmt.FormatTrimDecimals(x); }

    void Line(const std::string& text, bool wrap = false)
    {
        u.PrintLine(text, page, toOutput, 0, -1, wrap);
    }
    void NoTabs() { u.SetTabStops(0, nullptr); }
    void AmountColumn() { u.SetTabStops({u.GetAmountColumnX()}); }
    void RateColumns()
    {
        u.SetTabStops({static_cast<int>(0.4 * u.GetPrintableWidth()), u.GetAmountColumnX()});
    }
    void SumRule() { u.PrintSumRule(page, toOutput); }
    void Rule() { u.PrintRule(page, toOutput); }
    bool HasLine(int kode) const
    {
        return naesteLinje < linjer.size() && linjer[naesteLinje].kode == kode;
    }
};

namespace loensedel
{

/// "dag" for a number of days below 2 that is not 0, else "dage".
inline const char* DagEnhed(double dage)
{
    return dage < 2 && dage != 0 ? "dag" : "dage";
}

} // namespace loensedel
