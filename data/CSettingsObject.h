#pragma once

#include "platform/CArchive.h"

#include <memory>
#include <vector>

/// Base of the classes kept in the settings file. Each writes its own version first;
/// reading throws platform::CArchiveException where the bytes end or do not fit.
class CSettingsObject
{
public:
    virtual ~CSettingsObject() = default;
    virtual void Serialize(platform::CArchive& ar) = 0;
};

/// An owned list of settings entries.
template <class T>
using CSettingsListe = std::vector<std::unique_ptr<T>>;

/// The schema number in the class record of every settings class.
inline constexpr std::uint16_t kSettingsSchema = 1;

/// An object list: the count, then per entry its class announcement and its own data.
/// Reading replaces the list; an entry of another class than T ends the read.
template <class T>
void SerializeList(platform::CArchive& ar, CSettingsListe<T>& list)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(list.size());
        for (auto& entry : list)
        {
            ar.WriteObjectClass(T::kClassName, kSettingsSchema);
            entry->Serialize(ar);
        }
        return;
    }
    list.clear();
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (ar.ReadObjectClass() != T::kClassName)
            throw platform::CArchiveException("entry of another class in a settings list");
        auto entry = std::make_unique<T>();
        entry->Serialize(ar);
        list.push_back(std::move(entry));
    }
}

/// Deep copy of a list of copyable entries.
template <class T>
CSettingsListe<T> CopyList(const CSettingsListe<T>& list)
{
    CSettingsListe<T> copy;
    copy.reserve(list.size());
    for (const auto& entry : list)
        copy.push_back(std::make_unique<T>(*entry));
    return copy;
}

/// True when both lists hold equal entries in the same order.
template <class T>
bool ListsEqual(const CSettingsListe<T>& a, const CSettingsListe<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i]->IsEqual(*b[i]))
            return false;
    return true;
}
