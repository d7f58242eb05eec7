#pragma once

#include "data/CTabel.h"
#include "data/Fletning.h"

#include <string>

/// The e-conomic connection of the installation (one row, no company).
struct COekonomiskData
{
    /// 1 company, 2 administrator by agreement number, 3 administrator by customer number.
    int brugertype = 1;
    long aftalenr = 0;
    std::string brugerid;
    std::string kodeord;
    std::string kundenr;
    long kladdenr = 0;
    std::string kladdenavn;
    /// The access id e-conomic grants the integration.
    std::string token;

    /// The user id, password and access id as the table holds them (encoded, sealed), as
    /// last read: a value another workstation stored is told apart by these even where it
    /// reads as the same plain value (a seal of another key reads as empty). Save writes
    /// them back unchanged where the plain value is the one they hold.
    std::string gemtBrugerid;
    std::string gemtKodeord;
    std::string gemtToken;

    /// The values themselves; the stored forms are not compared.
    bool operator==(const COekonomiskData& o) const
    {
        return brugertype == o.brugertype && aftalenr == o.aftalenr && brugerid == o.brugerid
               && kodeord == o.kodeord && kundenr == o.kundenr && kladdenr == o.kladdenr
               && kladdenavn == o.kladdenavn && token == o.token;
    }
};

/// The table "oekonomisk". The user id is kept in the stored Base64 form; the password and
/// the access id are sealed with the installation's key (platform/Secret.h), which is why
/// their columns are wider than the plain values allow.
class COekonomiskTabel : public CTabel
{
public:
    /// The longest user id and password, and access id, that Save stores, in characters.
    static constexpr std::size_t kMaxBrugerid = 21;
    static constexpr std::size_t kMaxKodeord = 21;
    static constexpr std::size_t kMaxToken = 149;

    /// Adds the column "token" to a table made without it.
    explicit COekonomiskTabel(CLoenDatabase* database);

    std::string GetTableName() const override;
    int CreateTable() override;

    /// Reads the row into data; false, with data unchanged, when there is none or the
    /// database fails. A failure is told with its cause, and failed, when given, tells it
    /// apart from a missing row.
    [[nodiscard]] bool Load(COekonomiskData& data, bool* failed = nullptr);
    /// The same for a screen that stores the row back (GemForbindelse): the row with the
    /// look it was read under.
    [[nodiscard]] bool Load(fletning::Laest<COekonomiskData>& laest, bool* failed = nullptr);
    /// Makes data the table's one row; false, with the row as it was, when a value is too
    /// long, cannot be sealed or the database refuses it.
    [[nodiscard]] bool Save(const COekonomiskData& data);
    /// The e-conomic window's store: what the user changed in data since laest (the row as
    /// the window read it, with its look) laid over the row as it stands now, in one
    /// transaction (fletning::GemFlettet); the connection's values, and the journal's number
    /// and name, are each one value. Gemt: laest and data become the row as stored. Modstrid
    /// (a value changed here and by another workstation too; told): nothing written, laest
    /// and data become the row as it stands. Fejlet: nothing written, told once with its
    /// cause.
    [[nodiscard]] fletning::Udfald GemForbindelse(fletning::Laest<COekonomiskData>& laest,
                                                  COekonomiskData& data);

private:
    void ReadRow(COekonomiskData& data);
};
