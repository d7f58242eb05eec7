#pragma once

#include "data/CFormatSettings.h"

#include <tuple>

/// One field (column) of a pay-import file line.
class CImportLoenFeltSettings : public CSettingsObject
{
public:
    static constexpr const char* kClassName = "CImportLoenFeltSettings";
    bool IsEqual(const CImportLoenFeltSettings& other) const;
    void CopyFrom(const CImportLoenFeltSettings& other) { *this = other; }
    void Serialize(platform::CArchive& ar) override;

    /// The value kind chosen in "Værdi"; -1 none.
    int iVaerdi = -1;
    /// The date or amount format of the value kind; -1 none.
    int iFormat = -1;
    /// Value settings of the kind, e.g. the texts that mean yes and no.
    std::string sTekst1;
    std::string sTekst2;
    std::string sTekst3;
    std::string sTekst4;
    /// "Værdien omsluttes af": 0 nothing, 1 double quote, 2 apostrophe.
    int iOmslut = 1;
    /// "Summér og gruppér på feltet".
    bool bSummer = false;

private:
    auto Members() const
    {
        return std::tie(iVaerdi, iFormat, sTekst1, sTekst2,
                        sTekst3, sTekst4, iOmslut, bSummer);
    }
};

/// One pay-import format.
class CImportLoenSettings : public CFormatSettings<CImportLoenFeltSettings>
{
public:
    static constexpr const char* kClassName = "CImportLoenSettings";
    bool IsEqual(const CImportLoenSettings& other) const;
    /// Copies the values and replaces the fields by copies of the other's.
    void CopyFrom(const CImportLoenSettings& other);
    void Serialize(platform::CArchive& ar) override;

    /// The company imported to when a line holds no SE number; "" none.
    std::string sStandardSeNr;
};
