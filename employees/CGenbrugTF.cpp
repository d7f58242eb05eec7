/*
 * Helps the user reuse an old supplement or deduction: it offers filters by age in months, lists
 * the texts within the chosen one and finds the stored line behind a text. Entries puts the date
 * in front of each text and EntryTekst cuts it off again, leaving the bare text that FindLine
 * searches by.
 */
#include "employees/CGenbrugTF.h"

#include "employees/CTillaegFradragTabel.h"

#include "data/Datoer.h"
#include "data/SkaermDato.h"
#include "data/TabelRows.h"

#include "platform/Text.h"

namespace genbrugtf
{

namespace
{
// Months for each filter position, where 0 sets no limit. The positions must match FilterTekster:
// two texts, ten from its loop and four more make 16.
constexpr int kMaaneder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 24, 36};
} // namespace

const std::vector<std::string>& FilterTekster()
{
    static const std::vector<std::string> tekster = [] {
        std::vector<std::string> t{"Medtag alle gamle tillæg/fradrag",
                                   "Medtag kun tillæg/fradrag fra den sidste måned"};
        for (int m = 2; m <= 11; ++m)
            t.push_back(platform::text::Format(
                "Medtag kun tillæg/fradrag fra de sidste %d måneder", m));
        t.emplace_back("Medtag kun tillæg/fradrag fra det sidste år");
        t.emplace_back("Medtag kun tillæg/fradrag fra de sidste 18 måneder");
        t.emplace_back("Medtag kun tillæg/fradrag fra de sidste 2 år");
        t.emplace_back("Medtag kun tillæg/fradrag fra de sidste 3 år");
        return t;
    }();
    return tekster;
}

int FilterMaaneder(int index)
{
    return index >= 0 && index < 16 ? kMaaneder[index] : 0;
}

// A month count that no filter has, such as 15, gives -1, which FilterMaaneder reads as 0, no
// limit.
int FilterIndex(int maaneder)
{
    for (int i = 0; i < 16; ++i)
        if (kMaaneder[i] == maaneder)
            return i;
    return -1;
}

platform::CDateTime Graense(const platform::CDateTime& today, int maaneder)
{
    // The time of day is dropped, so a line dated on the limit day itself still passes the test in
    // Entries.
    platform::CDateTime graense = today.DateOnly();
    if (maaneder > 0)
        datoer::SubtractMonths(graense, maaneder);
    return graense.DateOnly();
}

std::vector<std::string> Entries(const std::vector<CTFTekst>& tekster, int maaneder,
                                 const platform::CDateTime& today)
{
    const platform::CDateTime graense = Graense(today, maaneder);
    std::vector<std::string> entries;
    for (const CTFTekst& t : tekster)
        if (maaneder == 0 || t.dato >= graense)
            entries.push_back(SkaermDato(t.dato) + "   " + t.text);
    return entries;
}

std::string EntryTekst(const std::string& entry)
{
    // The 13 must equal the prefix Entries writes: a date of ten characters and three blanks. An
    // entry no longer than that comes back whole.
    return entry.size() > 13 ? entry.substr(13) : entry;
}

// Searches in widening steps: the same CPR and SE number, then the same SE number, then any line
// with that code and text. The first step with a hit decides, and within it the latest slutdato
// wins; -1 means no hit.
int FindLine(CTillaegFradragTabel& tabel, int kode, const std::string& text,
             const std::string& seNr, const std::string& cprNr)
{
    // Stops even the widest search, which uses neither number.
    if (seNr.empty() || cprNr.empty())
        return -1;
    struct Forsoeg
    {
        const char* sql;
        // The values must stand in the order of the question marks in sql.
        platform::db::Params params;
    };
    // The texts are bound values, so a text with a double quote is found like any other.
    const Forsoeg forsoeg[] = {
        {"select * from %s where kode = ? and text = ? and cpr_nr = ? and se_nr = ? "
         "order by slutdato desc",
         {kode, text, cprNr, seNr}},
        {"select * from %s where kode = ? and text = ? and se_nr = ? order by slutdato desc",
         {kode, text, seNr}},
        {"select * from %s where kode = ? and text = ? order by slutdato desc", {kode, text}},
    };
    for (const Forsoeg& f : forsoeg)
    {
        int id = -1;
        if (tabelrows::ReadFirst(
                tabel, tabel.TableSql(f.sql), f.params,
                [&] { id = static_cast<int>(tabel.Recordset().GetFieldValue("id").AsLong()); },
                false))
            return id;
    }
    return -1;
}

} // namespace genbrugtf
