#include "data/SettingsFletning.h"

#include "data/CSettings.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using platform::CArchive;

namespace settingsfletning
{
namespace
{

template <class T>
std::string Bytes(const T& entry)
{
    CArchive ar;
    // Storing does not change the entry; Serialize serves both directions.
    const_cast<T&>(entry).Serialize(ar);
    return ar.Bytes();
}

template <class T>
std::unique_ptr<T> Copy(const T& entry)
{
    CArchive in(Bytes(entry));
    auto copy = std::make_unique<T>();
    copy->Serialize(in);
    return copy;
}

// Three-way merge of the values of two streams of one layout: a value this copy changed
// (ours differs from base) is taken from ours, any other from disk. False when the layouts
// differ.
bool FletVaerdier(const CArchive& disk, const std::vector<std::size_t>& diskEnds,
                  const CArchive& base, const std::vector<std::size_t>& baseEnds,
                  const CArchive& ours, const std::vector<std::size_t>& oursEnds,
                  std::string& out)
{
    if (diskEnds.size() != baseEnds.size() || oursEnds.size() != baseEnds.size())
        return false;
    const auto value = [](const CArchive& ar, const std::vector<std::size_t>& ends,
                          std::size_t i) {
        const std::size_t from = i == 0 ? 0 : ends[i - 1];
        return std::string_view(ar.Bytes()).substr(from, ends[i] - from);
    };
    out.clear();
    for (std::size_t i = 0; i < baseEnds.size(); ++i)
    {
        const std::string_view mine = value(ours, oursEnds, i);
        out += mine != value(base, baseEnds, i) ? mine : value(disk, diskEnds, i);
    }
    return true;
}

// The scalar members of three objects whose lists are empty, merged value by value into
// result. False when their layouts differ.
template <class T>
bool FletSkalarer(T& disk, T& base, T& ours, T& result)
{
    std::vector<std::size_t> diskEnds;
    std::vector<std::size_t> baseEnds;
    std::vector<std::size_t> oursEnds;
    CArchive d;
    CArchive b;
    CArchive o;
    d.RecordValueEnds(&diskEnds);
    b.RecordValueEnds(&baseEnds);
    o.RecordValueEnds(&oursEnds);
    disk.Serialize(d);
    base.Serialize(b);
    ours.Serialize(o);
    std::string merged;
    if (!FletVaerdier(d, diskEnds, b, baseEnds, o, oursEnds, merged))
        return false;
    CArchive in(merged);
    result.Serialize(in);
    return true;
}

// Entries matched by key: this copy's additions, changes and removals applied to disk's
// list (in disk's order, additions last). merge decides an entry both base and disk still
// hold that this copy changed. A list whose keys are not unique is taken whole: ours when
// this copy changed it, else disk's. pladsholder, when given, tells an entry that holds
// nothing but its key: neither this copy's removal nor its placeholder goes over an entry
// with content that another copy wrote since this one read.
template <class T, class Key, class Merge>
CSettingsListe<T> FletListe(const CSettingsListe<T>& disk, const CSettingsListe<T>& base,
                            const CSettingsListe<T>& ours, Key key, Merge merge,
                            const std::function<bool(const T&)>& pladsholder = {})
{
    const auto indhold = [&pladsholder](const T& entry) {
        return pladsholder && !pladsholder(entry);
    };
    using K = decltype(key(*disk.front()));
    const auto index = [&key](const CSettingsListe<T>& list, std::map<K, const T*>& out) {
        for (const auto& entry : list)
            if (!out.emplace(key(*entry), entry.get()).second)
                return false;
        return true;
    };
    std::map<K, const T*> d;
    std::map<K, const T*> b;
    std::map<K, const T*> o;
    CSettingsListe<T> result;
    if (!index(disk, d) || !index(base, b) || !index(ours, o))
    {
        bool changed = ours.size() != base.size();
        for (std::size_t i = 0; !changed && i < ours.size(); ++i)
            changed = Bytes(*ours[i]) != Bytes(*base[i]);
        for (const auto& entry : changed ? ours : disk)
            result.push_back(Copy(*entry));
        return result;
    }
    for (const auto& entry : disk)
    {
        const K k = key(*entry);
        const auto inBase = b.find(k);
        const auto inOurs = o.find(k);
        if (inOurs == o.end())
        {
            // Removed here, unless this copy never had it (another copy added it) or another
            // copy gave it content since.
            if (inBase == b.end()
                || (indhold(*entry) && Bytes(*entry) != Bytes(*inBase->second)))
                result.push_back(Copy(*entry));
            continue;
        }
        if (inBase == b.end())
        {
            // Both added it: the later wins, but for a placeholder over content.
            const bool disks = indhold(*entry) && pladsholder(*inOurs->second);
            result.push_back(Copy(disks ? *entry : *inOurs->second));
        }
        else if (Bytes(*inOurs->second) == Bytes(*inBase->second))
            result.push_back(Copy(*entry));
        else
            result.push_back(merge(*entry, *inBase->second, *inOurs->second));
    }
    for (const auto& entry : ours)
    {
        const K k = key(*entry);
        if (d.count(k) != 0)
            continue;
        const auto inBase = b.find(k);
        // Added here, or changed here after another copy removed it: kept.
        if (inBase == b.end() || Bytes(*entry) != Bytes(*inBase->second))
            result.push_back(Copy(*entry));
    }
    return result;
}

template <class T>
std::unique_ptr<T> Ours(const T&, const T&, const T& ours)
{
    return Copy(ours);
}

std::string BogfNoegle(const CBogfSettings& b)
{
    return std::to_string(b.iType) + '\n' + b.sNavn + '\n' + b.sFeltNavn + '\n' +
           std::to_string(b.iAfdID);
}

// The departments and staff groups are changed through the database's journal of settings
// changes (CIndstillingsJournal), which every save takes into the file before this merge:
// here they are merged by number as any other list.
std::unique_ptr<CFirmaSettings> FletFirma(const CFirmaSettings& disk, const CFirmaSettings& base,
                                          const CFirmaSettings& ours)
{
    auto result = std::make_unique<CFirmaSettings>();
    const auto id = [](const auto& entry) { return entry.id; };
    auto afdelinger = FletListe(disk.afdelinger, base.afdelinger, ours.afdelinger, id,
                                Ours<CAfdSettings>);
    auto persgrupper = FletListe(disk.persgrupper, base.persgrupper, ours.persgrupper, id,
                                 Ours<CPersGrpSettings>);
    auto bogf = FletListe(disk.bogfkntnumre, base.bogfkntnumre, ours.bogfkntnumre, BogfNoegle,
                          Ours<CBogfSettings>);
    auto bogfAfd = FletListe(disk.bogfafdkntnumre, base.bogfafdkntnumre, ours.bogfafdkntnumre,
                             BogfNoegle, Ours<CBogfSettings>);
    auto d = Copy(disk);
    auto b = Copy(base);
    auto o = Copy(ours);
    for (CFirmaSettings* f : {d.get(), b.get(), o.get()})
        f->ClearLists();
    if (!FletSkalarer(*d, *b, *o, *result))
        result = Copy(ours);
    result->afdelinger = std::move(afdelinger);
    result->persgrupper = std::move(persgrupper);
    result->bogfkntnumre = std::move(bogf);
    result->bogfafdkntnumre = std::move(bogfAfd);
    return result;
}

template <class T>
T Hel(const T& disk, const T& base, const T& ours)
{
    return ours != base ? ours : disk;
}

} // namespace

bool Laes(const std::string& bytes, CSettings& settings)
{
    try
    {
        CArchive ar(bytes);
        settings.Serialize(ar);
        return true;
    }
    catch (const platform::CArchiveException&)
    {
        return false;
    }
}

bool ErPladsholder(const CFirmaSettings& firma)
{
    return Bytes(firma) == Bytes(CFirmaSettings(firma.sSeNr));
}

std::optional<Resultat> Flet(const std::string& diskBytes, const std::string& baseBytes,
                             const std::string& oursBytes)
{
    Resultat resultat;
    CSettings disk;
    CSettings base;
    CSettings ours;
    if (!Laes(diskBytes, disk) || !Laes(baseBytes, base) || !Laes(oursBytes, ours))
        return std::nullopt;

    const auto seNr = [](const CFirmaSettings& f) { return f.sSeNr; };
    const auto navn = [](const auto& format) { return format.sFormatNavn; };
    const auto fletFirma = [](const CFirmaSettings& d, const CFirmaSettings& b,
                              const CFirmaSettings& o) { return FletFirma(d, b, o); };
    auto firmaer = FletListe(disk.firmaer, base.firmaer, ours.firmaer, seNr, fletFirma,
                             std::function<bool(const CFirmaSettings&)>(ErPladsholder));
    auto bogfFormater = FletListe(disk.bogfEksportFormater, base.bogfEksportFormater,
                                  ours.bogfEksportFormater, navn, Ours<CBogfEksportSettings>);
    auto importFormater = FletListe(disk.importLoenFormater, base.importLoenFormater,
                                    ours.importLoenFormater, navn, Ours<CImportLoenSettings>);
    auto arkFelter = Hel(disk.arkFelter, base.arkFelter, ours.arkFelter);
    auto egenUdskrift =
        Hel(disk.egenUdskriftFelter, base.egenUdskriftFelter, ours.egenUdskriftFelter);

    for (CSettings* s : {&disk, &base, &ours})
        s->ClearLists();
    CSettings result;
    if (!FletSkalarer(disk, base, ours, result))
        return Resultat{oursBytes};
    result.firmaer = std::move(firmaer);
    result.bogfEksportFormater = std::move(bogfFormater);
    result.importLoenFormater = std::move(importFormater);
    result.arkFelter = std::move(arkFelter);
    result.egenUdskriftFelter = std::move(egenUdskrift);
    CArchive out;
    result.Serialize(out);
    resultat.bytes = out.Bytes();
    return resultat;
}

} // namespace settingsfletning
