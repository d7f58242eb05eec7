#pragma once

#include "data/CFormatSettings.h"

#include <tuple>

/// One field of a bookkeeping export line.
class CBogfEksportFeltSettings : public CSettingsObject
{
public:
    static constexpr const char* kClassName = "CBogfEksportFeltSettings";
    bool IsEqual(const CBogfEksportFeltSettings& other) const;
    void CopyFrom(const CBogfEksportFeltSettings& other) { *this = other; }
    void Serialize(platform::CArchive& ar) override;

    /// The voucher value written; -1 for the fixed text.
    int iVaerdi = -1;
    std::string sTekst;
    std::string sKreditTekst;
    /// "Værdi for debet".
    std::string sDebetTekst;
    /// "Værdien omsluttes af": 0 nothing, 1 double quote, 2 apostrophe.
    int iOmslut = 1;
    /// 0 "1234,56", 1 "1234.56", 2 "1.234,56".
    int iTalFormat = 0;
    std::string sDatoFormat;

private:
    auto Members() const
    {
        return std::tie(iVaerdi, sTekst, sKreditTekst,
                        sDebetTekst, iOmslut, iTalFormat, sDatoFormat);
    }
};

/// One user-defined bookkeeping export format.
class CBogfEksportSettings : public CFormatSettings<CBogfEksportFeltSettings>
{
public:
    static constexpr const char* kClassName = "CBogfEksportSettings";
    bool IsEqual(const CBogfEksportSettings& other) const;
    /// Copies the values and replaces the fields by copies of the other's.
    void CopyFrom(const CBogfEksportSettings& other);
    void Serialize(platform::CArchive& ar) override;

    /// "Eksporter alle beløb - også dem uden kontonumre".
    bool bAlleBeloeb = false;
};
