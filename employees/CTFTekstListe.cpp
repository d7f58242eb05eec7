/*
 * Gathers the texts that stored lines of one kind have used, each with its latest end date, into
 * two vectors, one sorted by text and one newest date first. After a full load, a refresh reads
 * just the rows above the highest id noted and slots unknown texts into both vectors without
 * sorting again. That works only while the vectors keep the order the queries gave them.
 */
#include "employees/CTFTekstListe.h"

#include "employees/CTillaegFradragTabel.h"

#include "platform/db/CDaoException.h"
#include "platform/db/JetSql.h"

#include <algorithm>

using platform::db::CDaoException;

namespace
{
constexpr const char* kByText = "select text, max(slutdato) as dato from %s where kode = ? "
                                "group by text order by text";
constexpr const char* kByDate = "select text, max(slutdato) as dato from %s where kode = ? "
                                "group by text order by max(slutdato) desc";
// Ungrouped, so a text can come back several times; the check in Refresh keeps the first one read.
constexpr const char* kSince = "select text, slutdato from %s where kode = ? and id > ?";
constexpr const char* kMaxId = "select max(id) as maxid from %s";
} // namespace

CTFTekstListe::CTFTekstListe(CLoenDatabase* database) : m_database(database) {}

CTFTekstListe::~CTFTekstListe() = default;

// Creates the table object at the first read, so building a list costs no table access.
CTillaegFradragTabel& CTFTekstListe::Tabel()
{
    if (!m_tabel)
        m_tabel = std::make_unique<CTillaegFradragTabel>(m_database);
    return *m_tabel;
}

void CTFTekstListe::Clear()
{
    m_byText.clear();
    m_byDate.clear();
}

void CTFTekstListe::Fill(const std::string& sql, int kode, std::vector<CTFTekst>& into)
{
    CTillaegFradragTabel& tabel = Tabel();
    // Only suggestions for typing: those read are offered, the rest at the next refresh.
    (void)tabel.Laes(tabel.TableSql(sql), {kode}).ForHver([&](CTabelRecordset& rs) {
        into.push_back({rs.GetFieldValue("text").AsText(), rs.GetFieldValue("dato").AsDate()});
    });
}

void CTFTekstListe::Load(int kode)
{
    Fill(kByText, kode, m_byText);
    Fill(kByDate, kode, m_byDate);
    ReadMaxId();
}

void CTFTekstListe::Refresh(int kode)
{
    CTillaegFradragTabel& tabel = Tabel();
    const Laeseudfald udfald =
        tabel.Laes(tabel.TableSql(kSince), {kode, m_maxId}).ForHver([&](CTabelRecordset& rs) {
            CTFTekst entry{rs.GetFieldValue("text").AsText(),
                           rs.GetFieldValue("slutdato").AsDate()};
            const auto sameText = [&](const CTFTekst& t) {
                return platform::db::CompareDanish(t.text, entry.text) == 0;
            };
            // Entries added earlier in this run count as known too. The return skips this row
            // only.
            if (std::any_of(m_byText.begin(), m_byText.end(), sameText))
                return;
            // After the last entry that sorts lower, and after the last entry that is
            // strictly newer.
            auto textAt = m_byText.end();
            // With Bil, Mad and Telefon listed, Kost steps back past Telefon and Mad and lands
            // after Bil.
            while (textAt != m_byText.begin() &&
                   platform::db::CompareDanish((textAt - 1)->text, entry.text) >= 0)
                --textAt;
            auto dateAt = m_byDate.end();
            // An equal date is stepped over as well: a 2018 text entering 2020, 2018, 2015 goes
            // right after 2020, ahead of the older 2018 entry.
            while (dateAt != m_byDate.begin() && !((dateAt - 1)->dato > entry.dato))
                --dateAt;
            m_byText.insert(textAt, entry);
            m_byDate.insert(dateAt, entry);
        });
    // The highest id read stays, so that the next refresh reads the texts missed.
    if (udfald == Laeseudfald::Laesefejl)
        return;
    ReadMaxId();
}

void CTFTekstListe::ReadMaxId()
{
    CTillaegFradragTabel& tabel = Tabel();
    // On a failure the highest id stays as it was: the next refresh reads from there again.
    (void)tabel.Laes(tabel.TableSql(kMaxId)).Foerste([&](CTabelRecordset& rs) {
        const platform::db::CVariant maxId = rs.GetFieldValue("maxid");
        // An empty table gives a null maximum; m_maxId then keeps its value, at first -1, which
        // lets every id through in kSince.
        if (!maxId.IsNull())
            m_maxId = static_cast<int>(maxId.AsLong());
    });
}

CTFTekstHistorik::CTFTekstHistorik(CLoenDatabase* database)
{
    for (auto& liste : m_lister)
        liste = std::make_unique<CTFTekstListe>(database);
}

void CTFTekstHistorik::Reload(int kode)
{
    // Kinds outside 1 to 4 throw std::out_of_range here, before any list is touched.
    CTFTekstListe& liste = Get(kode);
    liste.SetLoaded(true);
    // Load appends, so without this each text would appear twice after a reload.
    liste.Clear();
    liste.Load(kode);
}
