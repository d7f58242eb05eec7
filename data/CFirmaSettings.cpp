/*
 * Stores and loads a company's settings with the same Transfer calls in both directions. Each
 * record opens with a version number: storing writes the current one, while loading takes the one
 * read and lets it decide which members follow. The order of the Transfer calls is therefore the
 * file layout, and a new member needs a higher version and a branch for older records.
 */
#include "data/CFirmaSettings.h"

namespace
{

constexpr int kAfdVersion = 1;
constexpr int kBogfVersion = 2;
constexpr int kFirmaVersion = 4;

// Number and name, the data of a department and of a staff group.
void SerializeIdNavn(platform::CArchive& ar, int& id, std::string& navn)
{
    int version = kAfdVersion;
    ar.Transfer(version);
    if (version != kAfdVersion)
        return;
    ar.Transfer(id);
    ar.Transfer(navn);
}

// Returns the first match, so when two entries share a number the later one is not found.
template <class T>
int FindId(const CSettingsListe<T>& list, int id)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->id == id)
            return static_cast<int>(i);
    return -1;
}

// An unknown number and an entry with an empty name both give ""; only FindId tells them apart.
template <class T>
std::string NameOfId(const CSettingsListe<T>& list, int id)
{
    const int pos = FindId(list, id);
    return pos < 0 ? std::string() : list[static_cast<std::size_t>(pos)]->navn;
}

} // namespace

void CAfdSettings::Serialize(platform::CArchive& ar)
{
    SerializeIdNavn(ar, id, navn);
}

void CPersGrpSettings::Serialize(platform::CArchive& ar)
{
    SerializeIdNavn(ar, id, navn);
}

CBogfSettings::CBogfSettings(int type, std::string name, std::string feltNavn,
                             std::string knt, int afdId)
    : iType(type), sNavn(std::move(name)), sFeltNavn(std::move(feltNavn)),
      sKnt(std::move(knt)), iAfdID(afdId)
{
}

void CBogfSettings::Serialize(platform::CArchive& ar)
{
    int version = kBogfVersion;
    ar.Transfer(version);
    if (version != 1 && version != kBogfVersion)
        return;
    ar.Transfer(iType);
    ar.Transfer(sNavn);
    ar.Transfer(sFeltNavn);
    ar.Transfer(sKnt);
    // A version 1 record ends at sKnt; -1 is set explicitly because the object may hold a
    // department from before the load.
    if (version >= 2)
        ar.Transfer(iAfdID);
    else
        iAfdID = -1;
}

CFirmaSettings::CFirmaSettings()
{
    SetDefaults();
}

CFirmaSettings::CFirmaSettings(std::string seNr) : sSeNr(std::move(seNr))
{
    SetDefaults();
}

void CFirmaSettings::SetDefaults()
{
    iReserveret = -1;
    iBrevhoved = 0;
    iBilledX = 0;
    iBilledY = 0;
    iBilledBredde = 0;
    bFjernBillede = true;
}

void CFirmaSettings::ClearLists()
{
    afdelinger.clear();
    bogfkntnumre.clear();
    bogfafdkntnumre.clear();
    persgrupper.clear();
}

std::string CFirmaSettings::GetAfdelingNavn(int id) const
{
    return NameOfId(afdelinger, id);
}

int CFirmaSettings::FindAfdeling(int id) const
{
    return FindId(afdelinger, id);
}

std::string CFirmaSettings::GetPersonalegruppeNavn(int id) const
{
    return NameOfId(persgrupper, id);
}

int CFirmaSettings::FindPersonalegruppe(int id) const
{
    return FindId(persgrupper, id);
}

void CFirmaSettings::Serialize(platform::CArchive& ar)
{
    int version = kFirmaVersion;
    ar.Transfer(version);
    // Emptied before the version check, so that lists an older record lacks, such as persgrupper
    // below version 4, keep no earlier entries. Storing must skip this, as the lists are the data
    // being written.
    if (ar.IsLoading())
        ClearLists();
    if (version < 1 || version > kFirmaVersion)
        return;
    SerializeList(ar, afdelinger);
    SerializeList(ar, bogfkntnumre);
    ar.Transfer(sSeNr);
    if (version >= 2)
        SerializeList(ar, bogfafdkntnumre);
    // Reached only when loading version 1 or 2: the record ends here, so the scalars get their
    // defaults while sBilledfil keeps its value.
    if (version <= 2)
    {
        SetDefaults();
        return;
    }
    ar.Transfer(iReserveret);
    ar.Transfer(iBrevhoved);
    ar.Transfer(sBilledfil);
    ar.Transfer(iBilledX);
    ar.Transfer(iBilledY);
    ar.Transfer(iBilledBredde);
    ar.Transfer(bFjernBillede);
    if (version >= 4)
        SerializeList(ar, persgrupper);
}
