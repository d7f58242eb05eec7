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

// The numbered entries this copy added under a number another copy added an entry under:
// a copy of ours with those under the lowest free numbers, noted in omnummereret. An entry
// is known by its number, never by its text: two copies that each add "Ny afdeling" under
// one number have added two departments, which each copy goes on to rename and assign on
// its own.
template <class T>
CSettingsListe<T> FrieNumre(const CSettingsListe<T>& disk, const CSettingsListe<T>& base,
                            const CSettingsListe<T>& ours, const std::string& seNr,
                            bool afdeling, std::vector<Omnummerering>& omnummereret)
{
    const auto find = [](const CSettingsListe<T>& list, int id) -> const T* {
        for (const auto& entry : list)
            if (entry->id == id)
                return entry.get();
        return nullptr;
    };
    std::set<int> brugt;
    for (const auto* list : {&disk, &base, &ours})
        for (const auto& entry : *list)
            brugt.insert(entry->id);
    CSettingsListe<T> result;
    for (const auto& entry : ours)
    {
        result.push_back(Copy(*entry));
        // Renumbered whenever the number is taken by an entry this copy did not read.
        if (find(base, entry->id) != nullptr || find(disk, entry->id) == nullptr)
            continue;
        int nr = 0;
        while (brugt.count(nr) != 0)
            ++nr;
        brugt.insert(nr);
        omnummereret.push_back({seNr, afdeling, entry->id, nr});
        result.back()->id = nr;
    }
    return result;
}

template <class T>
const T* MedNummer(const CSettingsListe<T>& list, int nr)
{
    for (const auto& entry : list)
        if (entry->id == nr)
            return entry.get();
    return nullptr;
}

// The name disk holds under nr when that is not the entry base held there: another copy
// renamed it, or deleted it and made another under the number.
template <class T>
std::optional<std::string> AndetNavnI(const CSettingsListe<T>& disk,
                                      const CSettingsListe<T>* base, int nr)
{
    const T* nu = MedNummer(disk, nr);
    if (nu == nullptr)
        return std::nullopt;
    const T* foer = base != nullptr ? MedNummer(*base, nr) : nullptr;
    if (foer != nullptr && foer->navn == nu->navn)
        return std::nullopt;
    return nu->navn;
}

template <class T>
std::vector<Afvisning> AfvisningerI(const CSettingsListe<T>& disk, const CSettingsListe<T>& base,
                                    const CSettingsListe<T>& ours)
{
    std::vector<Afvisning> afvist;
    for (const auto& foer : base)
    {
        const T* her = MedNummer(ours, foer->id);
        if (her != nullptr && her->navn == foer->navn)
            continue;
        const auto andet = AndetNavnI(disk, &base, foer->id);
        if (!andet || (her != nullptr && her->navn == *andet))
            continue;
        afvist.push_back({foer->id, foer->navn,
                          her != nullptr ? std::optional<std::string>(her->navn) : std::nullopt,
                          *andet});
    }
    return afvist;
}

// Ours with the entries of AfvisningerI as disk has them; their numbers in afvist.
template <class T>
CSettingsListe<T> AndresNavne(const CSettingsListe<T>& disk, const CSettingsListe<T>& base,
                              const CSettingsListe<T>& ours, std::vector<int>& afvist)
{
    CSettingsListe<T> result = CopyList(ours);
    for (const Afvisning& a : AfvisningerI(disk, base, ours))
    {
        afvist.push_back(a.nr);
        auto nu = std::make_unique<T>(*MedNummer(disk, a.nr));
        const auto plads = std::find_if(result.begin(), result.end(),
                                        [&a](const auto& entry) { return entry->id == a.nr; });
        if (plads != result.end())
            *plads = std::move(nu);
        else
            result.push_back(std::move(nu));
    }
    return result;
}

// Ours with the account mappings of the departments in afvist as disk has them.
CSettingsListe<CBogfSettings> AndresKonti(const CSettingsListe<CBogfSettings>& disk,
                                          const CSettingsListe<CBogfSettings>& ours,
                                          const std::vector<int>& afvist)
{
    const auto andres = [&afvist](const CBogfSettings& b) {
        return std::find(afvist.begin(), afvist.end(), b.iAfdID) != afvist.end();
    };
    CSettingsListe<CBogfSettings> result;
    for (const auto& entry : ours)
        if (!andres(*entry))
            result.push_back(std::make_unique<CBogfSettings>(*entry));
    for (const auto& entry : disk)
        if (andres(*entry))
            result.push_back(std::make_unique<CBogfSettings>(*entry));
    return result;
}

std::unique_ptr<CFirmaSettings> FletFirma(const CFirmaSettings& disk, const CFirmaSettings& base,
                                          const CFirmaSettings& ours,
                                          std::vector<Omnummerering>& omnummereret)
{
    auto result = std::make_unique<CFirmaSettings>();
    const auto id = [](const auto& entry) { return entry.id; };
    std::vector<int> afvisteAfdelinger;
    std::vector<int> afvisteGrupper;
    const auto afdelingerHer =
        AndresNavne(disk.afdelinger, base.afdelinger, ours.afdelinger, afvisteAfdelinger);
    const auto grupperHer =
        AndresNavne(disk.persgrupper, base.persgrupper, ours.persgrupper, afvisteGrupper);
    const auto afdKontiHer =
        AndresKonti(disk.bogfafdkntnumre, ours.bogfafdkntnumre, afvisteAfdelinger);
    const auto egneAfdelinger = FrieNumre(disk.afdelinger, base.afdelinger, afdelingerHer,
                                          ours.sSeNr, true, omnummereret);
    const auto egneGrupper = FrieNumre(disk.persgrupper, base.persgrupper, grupperHer,
                                       ours.sSeNr, false, omnummereret);
    auto afdelinger = FletListe(disk.afdelinger, base.afdelinger, egneAfdelinger, id,
                                Ours<CAfdSettings>);
    auto persgrupper = FletListe(disk.persgrupper, base.persgrupper, egneGrupper, id,
                                 Ours<CPersGrpSettings>);
    auto bogf = FletListe(disk.bogfkntnumre, base.bogfkntnumre, ours.bogfkntnumre, BogfNoegle,
                          Ours<CBogfSettings>);
    auto bogfAfd = FletListe(disk.bogfafdkntnumre, base.bogfafdkntnumre, afdKontiHer,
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
    const auto fletFirma = [&resultat](const CFirmaSettings& d, const CFirmaSettings& b,
                                       const CFirmaSettings& o) {
        return FletFirma(d, b, o, resultat.omnummereret);
    };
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
        return Resultat{oursBytes, {}};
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

void Omnummerer(CSettings& settings, const std::vector<Omnummerering>& omnummereret)
{
    for (const Omnummerering& o : omnummereret)
    {
        CFirmaSettings* firma = settings.FindFirma(o.seNr);
        if (firma == nullptr)
            continue;
        const auto skift = [&o](auto& list) {
            for (auto& entry : list)
                if (entry->id == o.fra)
                {
                    entry->id = o.til;
                    return;
                }
        };
        if (o.afdeling)
            skift(firma->afdelinger);
        else
            skift(firma->persgrupper);
    }
}

std::optional<std::string> AndetNavn(const CFirmaSettings* disk, const CFirmaSettings* base,
                                     bool afdeling, int nr)
{
    if (disk == nullptr)
        return std::nullopt;
    if (afdeling)
        return AndetNavnI(disk->afdelinger, base != nullptr ? &base->afdelinger : nullptr, nr);
    return AndetNavnI(disk->persgrupper, base != nullptr ? &base->persgrupper : nullptr, nr);
}

std::vector<Afvisning> Afvisninger(const CFirmaSettings* disk, const CFirmaSettings* base,
                                   const CFirmaSettings& ours, bool afdeling)
{
    if (disk == nullptr || base == nullptr)
        return {};
    if (afdeling)
        return AfvisningerI(disk->afdelinger, base->afdelinger, ours.afdelinger);
    return AfvisningerI(disk->persgrupper, base->persgrupper, ours.persgrupper);
}

bool TagGrupper(const CSettings& disk, CSettings& base, CSettings& ours, const std::string& seNr)
{
    const CFirmaSettings* nu = disk.FindFirma(seNr);
    CFirmaSettings* foer = base.FindFirma(seNr);
    CFirmaSettings* her = ours.FindFirma(seNr);
    if (nu == nullptr || foer == nullptr || her == nullptr)
        return false;
    const auto grupper = [](const CFirmaSettings& f) {
        std::string bytes;
        const auto liste = [&bytes](const auto& list) {
            bytes += std::to_string(list.size()) + '\n';
            for (const auto& entry : list)
                bytes += Bytes(*entry);
        };
        liste(f.afdelinger);
        liste(f.persgrupper);
        liste(f.bogfafdkntnumre);
        return bytes;
    };
    if (grupper(*her) != grupper(*foer))
        return false;
    for (CFirmaSettings* f : {foer, her})
    {
        f->afdelinger = CopyList(nu->afdelinger);
        f->persgrupper = CopyList(nu->persgrupper);
        f->bogfafdkntnumre = CopyList(nu->bogfafdkntnumre);
    }
    return true;
}

} // namespace settingsfletning
