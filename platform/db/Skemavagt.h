#pragma once

struct sqlite3;

namespace platform::db
{

/// The watch over the schema of one connection's file: the engine's authorizer tells it of
/// each change of the file's schema prepared (a table, an index, a view or a trigger made,
/// dropped or altered; the schema's count set), and the layer tells it when a transaction of
/// its own runs. The commit hook asks it (SkemaAendretUdenforLaget) whether the commit carries
/// a change of the schema made outside a transaction of the layer, which it then refuses
/// while another program runs on the file: that program's statements and looks were made for
/// the schema as it stood.
class CSkemavagt
{
public:
    /// Makes the watch of a connection, kept until Glem; the authorizer is given it.
    static CSkemavagt* Opret(sqlite3* db);
    /// The watch of a connection; nullptr when it has none.
    static CSkemavagt* Find(sqlite3* db);
    /// Forgets the watch of a connection, before the connection is closed.
    static void Glem(sqlite3* db);

    explicit CSkemavagt(sqlite3* db);
    ~CSkemavagt();
    CSkemavagt(const CSkemavagt&) = delete;
    CSkemavagt& operator=(const CSkemavagt&) = delete;

    sqlite3* Db() const { return m_db; }
    /// A transaction of the layer began (what was prepared before it runs inside it) or ended.
    void LagetsTransaktion(bool koerer) noexcept;
    /// A statement is being prepared: a change of the schema prepared inside a transaction
    /// that has ended since (rolled back: a commit would have asked) is forgotten.
    void Forberedes() noexcept;
    /// A change of the file's schema was prepared (or a kept one taken again).
    void SkemaAendres() noexcept;
    /// For the commit hook: whether the commit carries a change of the schema made outside a
    /// transaction of the layer; forgotten once asked.
    bool VedCommit() noexcept;

private:
    void Saet(bool aendret) noexcept;

    sqlite3* m_db;
    bool m_lag = false;
    bool m_aendret = false;
    /// The change was prepared inside a transaction (not a statement committing alone).
    bool m_iTransaktion = false;
};

/// For the engine's commit hook on db: whether the transaction being committed changes the
/// file's schema outside a transaction of the layer (a statement run on the engine's handle,
/// or one given to a read); forgotten once asked. The hook refuses such a commit while another
/// program runs on the file. Never throws.
bool SkemaAendretUdenforLaget(sqlite3* db) noexcept;

} // namespace platform::db
