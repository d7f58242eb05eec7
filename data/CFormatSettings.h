#pragma once

#include "data/CSettingsObject.h"

#include <string>

/// What the bookkeeping export formats and the pay-import formats have in common: the
/// fields of one line and the file they are written to or read from.
template <class TFelt>
class CFormatSettings : public CSettingsObject
{
public:
    CSettingsListe<TFelt> felter;
    /// -1 until the format is numbered.
    int iFormatNr = -1;
    std::string sFormatNavn;
    /// Separator: true comma, false semicolon.
    bool bKomma = true;
    std::string sFil;
    /// True: the file is in the Windows code page; false: in the DOS code page.
    bool bAnsi = false;

protected:
    static constexpr int kVersion = 1;

    bool IsEqualFormat(const CFormatSettings& other) const
    {
        return iFormatNr == other.iFormatNr && sFormatNavn == other.sFormatNavn
               && bKomma == other.bKomma && sFil == other.sFil && bAnsi == other.bAnsi
               && ListsEqual(felter, other.felter);
    }

    void CopyFormat(const CFormatSettings& other)
    {
        felter = CopyList(other.felter);
        iFormatNr = other.iFormatNr;
        sFormatNavn = other.sFormatNavn;
        bKomma = other.bKomma;
        sFil = other.sFil;
        bAnsi = other.bAnsi;
    }

    /// The version and the common members; false when a read version is unknown and
    /// nothing more may be read.
    bool SerializeFormat(platform::CArchive& ar)
    {
        int version = kVersion;
        ar.Transfer(version);
        if (version != kVersion)
            return false;
        SerializeList(ar, felter);
        ar.Transfer(iFormatNr);
        ar.Transfer(sFormatNavn);
        ar.Transfer(bKomma);
        ar.Transfer(bAnsi);
        ar.Transfer(sFil);
        return true;
    }
};
