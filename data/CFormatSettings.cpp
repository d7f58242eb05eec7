/*
 * Compares, copies and stores the bookkeeping export and pay-import formats and their fields. Each
 * format type leaves the common members to the CFormatSettings helpers and adds one member of its
 * own, so a further member must be handled in IsEqual, CopyFrom and Serialize alike.
 */
#include "data/CBogfEksportSettings.h"
#include "data/CImportLoenSettings.h"

namespace
{

// Shared by both field types, so raising it makes both stop at records stored with the earlier
// number.
constexpr int kFeltVersion = 1;

} // namespace

bool CBogfEksportFeltSettings::IsEqual(const CBogfEksportFeltSettings& other) const
{
    return Members() == other.Members();
}

void CBogfEksportFeltSettings::Serialize(platform::CArchive& ar)
{
    int version = kFeltVersion;
    ar.Transfer(version);
    if (version != kFeltVersion)
        return;
    // sDebetTekst comes before sKreditTekst here, unlike in Members; this order is the stored
    // layout and must stay.
    ar.Transfer(iVaerdi);
    ar.Transfer(sTekst);
    ar.Transfer(sDebetTekst);
    ar.Transfer(sKreditTekst);
    ar.Transfer(iOmslut);
    ar.Transfer(iTalFormat);
    ar.Transfer(sDatoFormat);
}

bool CBogfEksportSettings::IsEqual(const CBogfEksportSettings& other) const
{
    return IsEqualFormat(other) && bAlleBeloeb == other.bAlleBeloeb;
}

void CBogfEksportSettings::CopyFrom(const CBogfEksportSettings& other)
{
    CopyFormat(other);
    bAlleBeloeb = other.bAlleBeloeb;
}

void CBogfEksportSettings::Serialize(platform::CArchive& ar)
{
    if (SerializeFormat(ar))
        ar.Transfer(bAlleBeloeb);
}

bool CImportLoenFeltSettings::IsEqual(const CImportLoenFeltSettings& other) const
{
    return Members() == other.Members();
}

void CImportLoenFeltSettings::Serialize(platform::CArchive& ar)
{
    int version = kFeltVersion;
    ar.Transfer(version);
    if (version != kFeltVersion)
        return;
    ar.Transfer(iVaerdi);
    ar.Transfer(iFormat);
    ar.Transfer(sTekst1);
    ar.Transfer(sTekst2);
    ar.Transfer(sTekst3);
    ar.Transfer(sTekst4);
    ar.Transfer(iOmslut);
    ar.Transfer(bSummer);
}

bool CImportLoenSettings::IsEqual(const CImportLoenSettings& other) const
{
    return IsEqualFormat(other) && sStandardSeNr == other.sStandardSeNr;
}

void CImportLoenSettings::CopyFrom(const CImportLoenSettings& other)
{
    CopyFormat(other);
    sStandardSeNr = other.sStandardSeNr;
}

void CImportLoenSettings::Serialize(platform::CArchive& ar)
{
    // sStandardSeNr is stored after the common part; when the version read is unknown it keeps the
    // value it had.
    if (SerializeFormat(ar))
        ar.Transfer(sStandardSeNr);
}
