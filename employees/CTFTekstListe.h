#pragma once

#include "platform/DateTime.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CTillaegFradragTabel;

/// An earlier line text and the end date of its latest period (1 January 1950 for a text
/// used only in open periods).
struct CTFTekst
{
    std::string text;
    platform::CDateTime dato;
};

/// The earlier texts of one kind of addition/deduction line, of every company and
/// employee, for the reuse dialog: ordered by text and by latest use, newest first.
class CTFTekstListe
{
public:
    explicit CTFTekstListe(CLoenDatabase* database);
    ~CTFTekstListe();
    CTFTekstListe(const CTFTekstListe&) = delete;
    CTFTekstListe& operator=(const CTFTekstListe&) = delete;

    /// Appends the texts of that kind to both arrays and notes the highest line id.
    void Load(int kode);
    /// Adds the texts of lines stored since the last load or refresh; a text already
    /// known (ignoring case) keeps its place and date.
    void Refresh(int kode);
    /// Notes the highest line id stored so far.
    void ReadMaxId();
    /// Empties both arrays.
    void Clear();

    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    const std::vector<CTFTekst>& GetByText() const { return m_byText; }
    const std::vector<CTFTekst>& GetByDate() const { return m_byDate; }

private:
    CTillaegFradragTabel& Tabel();
    void Fill(const std::string& sql, int kode, std::vector<CTFTekst>& into);

    bool m_loaded = false;
    std::vector<CTFTekst> m_byText;
    std::vector<CTFTekst> m_byDate;
    CLoenDatabase* m_database;
    std::unique_ptr<CTillaegFradragTabel> m_tabel;
    int m_maxId = -1;
};

/// The four text lists, one per kind 1 to 4, kept for the whole run.
class CTFTekstHistorik
{
public:
    explicit CTFTekstHistorik(CLoenDatabase* database);
    /// The list of kind kode (1 to 4).
    CTFTekstListe& Get(int kode) { return *m_lister.at(static_cast<std::size_t>(kode - 1)); }
    /// Marks the kind's list loaded, empties it and loads it again.
    void Reload(int kode);

private:
    std::array<std::unique_ptr<CTFTekstListe>, 4> m_lister;
};
