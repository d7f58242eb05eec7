/*
 * Moves employee records between rows of the table and CMedarbejderData, in both directions driven
 * by the column list medarbejdere::kColumns. A read sends each stored value through ReadColumn,
 * which picks the conversion, and ReadRow then derives the balances and has the newest row
 * calculated again and matched with its tax card. WriteRow runs the same choices the other way.
 * Both directions share the field positions that FindPositions keeps per opened recordset, so it
 * must run before m_positions is used.
 */
#include "data/CMedarbejdereTabel.h"

#include "data/CMedarbejderData.h"
#include "data/MedarbejderPacking.h"
#include "data/MedarbejdereColumns.h"
#include "data/Pensionsselskab.h"

#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <variant>

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CVariant;

namespace
{
using D = CMedarbejderData;
using Kolonne = tabelkolonner::Kolonne<D>;
using Member = tabelkolonner::Member<D>;
namespace db = platform::db;

// The two members that one pension column fills together; the column itself is recognised by its
// text member.
struct PensionColumn
{
    std::string D::*name;
    int D::*code;
};

// The pension company columns hold the company code and the name in one text.
const PensionColumn* FindPensionColumn(const Kolonne& column)
{
    // Static, so the pointer handed out stays valid after the call.
    static const PensionColumn columns[] = {{&D::pens_bank, &D::pens_indberet_format},
                                            {&D::kapital_bank, &D::kapital_indberet_format},
                                            {&D::amp_bank, &D::amp_indberet_format}};
    for (const PensionColumn& pension : columns)
        if (column.member == Member(pension.name))
            return &pension;
    return nullptr;
}

const CVariant& NullValue()
{
    // One shared null, so that a caller can bind a reference to it that outlives the call.
    static const CVariant null;
    return null;
}

int KoenFromCpr(const std::string& cpr)
{
    // The last character decides: a ten-character number ending in 7 gives 1, one ending in 4
    // gives 2. Another length gives 3, so a number written with a dash, eleven characters, counts
    // as unknown, and so does an empty one.
    if (cpr.size() != 10)
        return 3;
    return std::string_view("13579").find(cpr.back()) != std::string_view::npos ? 1 : 2;
}

// The default of a later column that is NULL in a row written before it existed.
void SetNullDefault(D& record, const Kolonne& column)
{
    // The default for koen is worked out from cpr_nr in the record, so cpr_nr must already have
    // been read when koen is reached; otherwise the result is that of whatever number the record
    // held before.
    const std::string_view name = column.field.name;
    if (name == "bset")
        record.bset = true;
    else if (name == "persgrp")
        record.persgrp = -1;
    else if (name == "landkode")
        record.landkode = "DK";
    else if (name == "koen")
        record.koen = KoenFromCpr(record.cpr_nr);
    else
        std::visit(
            [&record](auto pointer) {
                using P = decltype(pointer);
                // A column without a member has nothing to reset. Other members get their type's
                // empty value: 0, false or an empty text.
                if constexpr (!std::is_same_v<P, std::monostate>)
                    record.*pointer = {};
            },
            column.member);
}

void ReadValue(D& record, const Kolonne& column, const CVariant& value)
{
    // The pointer type held by column.member picks the conversion, so a column without a member
    // matches no branch and leaves the record as it is. An int member is cut to the width of its
    // column: in a byte column -1 reads as 255, in other columns 40000 wraps to -25536.
    std::visit(
        [&](auto pointer) {
            using P = decltype(pointer);
            if constexpr (std::is_same_v<P, std::string D::*>)
                value.AsText(record.*pointer);
            else if constexpr (std::is_same_v<P, CDateTime D::*>)
            {
                // An invalid date is replaced by date 0, the value that IsDated takes as missing,
                // so later tests need to know only one form of no date.
                const CDateTime date = value.AsDate();
                record.*pointer = date.IsValid() ? date : CDateTime(0.0);
            }
            else if constexpr (std::is_same_v<P, bool D::*>)
                record.*pointer = value.AsBool();
            else if constexpr (std::is_same_v<P, std::uint8_t D::*>)
                record.*pointer = static_cast<std::uint8_t>(value.AsLong());
            else if constexpr (std::is_same_v<P, int D::*>)
                record.*pointer = column.field.type == db::dbByte
                                      ? static_cast<int>(static_cast<std::uint8_t>(value.AsLong()))
                                      : static_cast<int>(static_cast<std::int16_t>(value.AsLong()));
            else if constexpr (std::is_same_v<P, double D::*>)
                record.*pointer = RoundBeloeb(value.AsDouble());
        },
        column.member);
}

void ReadPacked(D& record, const Kolonne& column, const CVariant& value)
{
    // The names are matched here and again in PackedValue; the two lists must agree, or a column
    // is packed one way and unpacked another. A name not listed here leaves the record unchanged.
    const std::string_view name = column.field.name;
    // NULL reads as the stored value 0 (all flags true) or the empty text (defaults).
    if (name == "fritlf_sundhed_beregn")
        UnpackFlags(static_cast<std::int16_t>(value.AsLong()), record, kFritlfSundhedFlags);
    else if (name == "kostlogi_fribil_beregn")
        UnpackFlags(static_cast<std::int16_t>(value.AsLong()), record, kKostlogiFribilFlags);
    else if (name == "fv_til_pens")
        UnpackFvTilPens(value.AsText(), record);
    else if (name == "sh_til_pens")
        UnpackShTilPens(value.AsText(), record);
    else if (name == "sammensat_felt1")
        UnpackSammensatFelt1(value.AsText(), record);
}

CVariant WriteValue(const D& record, const Kolonne& column)
{
    // The mirror of ReadValue, with the same narrowing of int members: 300 in a byte column is
    // stored as 44, since only the low eight bits are kept. Amounts go out as they stand; it is
    // ReadValue that rounds them. A column without a member is written as null.
    return std::visit(
        [&](auto pointer) -> CVariant {
            using P = decltype(pointer);
            if constexpr (std::is_same_v<P, std::monostate>)
                return CVariant();
            else if constexpr (std::is_same_v<P, std::string D::*>)
                return CVariant(record.*pointer);
            else if constexpr (std::is_same_v<P, CDateTime D::*>)
                return CVariant(record.*pointer);
            else if constexpr (std::is_same_v<P, bool D::*>)
                return CVariant(record.*pointer);
            else if constexpr (std::is_same_v<P, std::uint8_t D::*>)
                return CVariant(static_cast<int>(record.*pointer));
            else if constexpr (std::is_same_v<P, int D::*>)
                return column.field.type == db::dbByte
                           ? CVariant(static_cast<int>(static_cast<std::uint8_t>(record.*pointer)))
                           : CVariant(static_cast<int>(static_cast<std::int16_t>(record.*pointer)));
            else
                return CVariant(record.*pointer);
        },
        column.member);
}

CVariant PackedValue(const PackedColumns& packed, const Kolonne& column)
{
    // Call this only for a column that IsPacked accepts. The last return takes whatever name is
    // left, so a further packed column needs its own test above it, or it would be stored with the
    // text of sammensat_felt1.
    const std::string_view name = column.field.name;
    if (name == "fritlf_sundhed_beregn")
        return CVariant(packed.fritlf_sundhed_beregn);
    if (name == "kostlogi_fribil_beregn")
        return CVariant(packed.kostlogi_fribil_beregn);
    if (name == "fv_til_pens")
        return CVariant(packed.fv_til_pens);
    if (name == "sh_til_pens")
        return CVariant(packed.sh_til_pens);
    return CVariant(packed.sammensat_felt1);
}

// One stored value into the record; position is the column's place in the table.
void ReadColumn(D& record, const Kolonne& column, std::size_t position, const CVariant& value)
{
    // The order of the tests matters. A pension column has an ordinary text member, so ReadValue
    // would take it but leave the code unread and the text unsplit. Packed columns come before the
    // null test because their null has a meaning of its own. A null in a column before
    // kFirstLaterColumn goes on to ReadValue like any other value.
    if (const PensionColumn* pension = FindPensionColumn(column))
        pension::ParsePensionsselskab(value.AsText(), record.*pension->name,
                                      record.*pension->code);
    else if (medarbejdere::IsPacked(column))
        ReadPacked(record, column, value);
    else if (value.IsNull() && position >= medarbejdere::kFirstLaterColumn)
        SetNullDefault(record, column);
    else
        ReadValue(record, column, value);
}

bool IsDated(const D& record)
{
    // One missing date of the three is enough to make the row undated.
    return record.startdato.GetOleDate() != 0.0 && record.slutdato.GetOleDate() != 0.0
           && record.dispdato.GetOleDate() != 0.0;
}
} // namespace

void CMedarbejdereTabel::FindPositions(const CTabelRecordset& recordset)
{
    // Looking up every column by name for each row would be slow, so the positions are found once
    // per opening. The serial tells whether the positions in use still belong to this recordset;
    // if not, the kept sets are searched before the names are looked up again.
    const std::uint64_t serial = recordset.GetOpenSerial();
    if (m_positions != nullptr && m_positionsSerial == serial)
        return;
    for (const Positions& known : m_knownPositions)
        if (known.serial == serial)
        {
            m_positions = &known.fields;
            m_positionsSerial = serial;
            return;
        }
    // A handful of statements serve a table object; one kept beyond that is dropped.
    constexpr std::size_t kKept = 8;
    // The set that was added first goes, not the one used least recently. A statement that lost
    // its set only costs a new lookup.
    if (m_knownPositions.size() >= kKept)
        m_knownPositions.erase(m_knownPositions.begin());
    Positions found;
    found.serial = serial;
    // The positions are stored in the order of kColumns, so an index into that list also finds the
    // field. A missing column gives a negative entry, which keeps the later entries in step.
    for (const Kolonne& column : medarbejdere::kColumns)
        found.fields.push_back(recordset.FindField(column.field.name));
    m_knownPositions.push_back(std::move(found));
    // Taken only after the push: both the erase and the push can move the elements that
    // m_positions points into.
    m_positions = &m_knownPositions.back().fields;
    m_positionsSerial = serial;
}

void CMedarbejdereTabel::ReadStoredColumns(CMedarbejderData& record,
                                           const std::vector<const Kolonne*>& columns)
{
    ReadStoredRow(record, columns, Recordset());
}

void CMedarbejdereTabel::ReadStoredRow(CMedarbejderData& record,
                                       const std::vector<const Kolonne*>& columns,
                                       const platform::db::CDaoRecordset& recordset)
{
    // The recordset must deliver its fields in the order of columns, as field k is read into
    // column k without a look at its name. Each pointer must point into kColumns itself, not at a
    // copy, because the column's position is found by subtracting the start of that list.
    for (std::size_t k = 0; k < columns.size(); ++k)
        ReadColumn(record, *columns[k],
                   static_cast<std::size_t>(columns[k] - medarbejdere::kColumns.data()),
                   recordset.FieldValueRef(static_cast<int>(k)));
}

void CMedarbejdereTabel::ReadRowAsStored(CMedarbejderData& record)
{
    // Nothing is calculated on this path; ReadRow adds that on top.
    const CTabelRecordset& recordset = Recordset();
    FindPositions(recordset);
    std::size_t position = 0;
    for (const Kolonne& column : medarbejdere::kColumns)
    {
        // A column that an incomplete upgrade left out of the table reads as NULL, so
        // that the table stays usable for the columns it has.
        const int field = (*m_positions)[position];
        // A column the table has had from the start cannot be done without, so its absence stops
        // the read. For a later one the null value below leads ReadColumn to the column's default.
        if (field < 0 && position < medarbejdere::kFirstLaterColumn)
            throw CDaoException(platform::db::jet::kItemNotFound,
                                "Item not found in this collection: "
                                    + std::string(column.field.name));
        ReadColumn(record, column, position,
                   field < 0 ? NullValue() : recordset.FieldValueRef(field));
        ++position;
    }
    // Rows other than the newest get 0, so an id left over from an earlier read cannot be taken
    // for theirs.
    record.laestId = record.nyeste ? recordset.GetRowId() : 0;
}

void CMedarbejdereTabel::ReadRow(CMedarbejderData& record, CTFCache* cache)
{
    ReadRowAsStored(record);

    // For the newest row a negative eukm, or a positive one in a period that ends in 2002 or
    // before, is set to 0: 150 is dropped for a period ending in 2002 and kept for one ending in
    // 2003. The amounts that depended on it are then calculated again, with false so that an
    // undated row is included.
    if (record.nyeste
        && (record.eukm < 0.0 || (record.eukm > 0.0 && record.slutdato.GetYear() <= 2002)))
    {
        record.eukm = 0.0;
        Recalculate(record, cache, false);
    }
    if (record.nyeste && !record.bangivlontimer)
        record.lontimer = record.atp_aud_timer;
    if (record.fritvalg_atptimer)
        record.fritvalg_timer = record.atp_aud_timer;

    record.ComputeTilDato();
    // The balance is made afresh at each read. With 1000 carried over, 200 for the period, 150 and
    // 50 moved to pension, and 30 and 20 moved to the taxed side, it becomes 1200 - 200 - 30 - 20
    // = 950.
    record.sh_til_dato = (record.sh_til_dato_sidste_periode + record.sh)
                         - (record.sh_til_pens_periode + record.sh_saldo_til_pens_beloeb)
                         - record.sh_ubeskat_til_beskat - record.sh_til_beskat;
    record.sh_beskat_til_dato = record.sh_beskat + record.sh_beskat_til_dato_sidste_periode
                                - record.sh_beskat_til_udbetaling;
    record.fv_til_dato = (record.fv_til_dato_sidste_periode + record.fv)
                         - (record.fv_til_pens_periode + record.fv_saldo_til_pens_beloeb)
                         - record.fv_ubeskat_til_beskat - record.fv_til_beskat;
    record.fv_beskat_til_dato = record.fv_beskat + record.fv_beskat_til_dato_sidste_periode
                                - record.fv_beskat_til_udbetaling;

    // Calculated after the balances above are in place. Older rows stop here and keep their stored
    // results, so a finished period does not change because it is read.
    if (record.nyeste)
    {
        Recalculate(record, cache, true);
        AlignWithTaxCard(record, cache);
    }
}

void CMedarbejdereTabel::Recalculate(CMedarbejderData& record, CTFCache* cache,
                                     bool onlyWhenDated)
{
    // Asked for at first use: the tables brought up at start-up are made before the
    // services are installed, and only rows read later are computed.
    if (!m_beregning)
        m_beregning = data::services::MakeLoenBeregning(*m_database);
    // The cache is set to this employee and period before Compute is handed it, and also when an
    // undated row is then left uncalculated.
    if (cache != nullptr)
        m_beregning->SeekCache(*cache, record.se_nr, record.cpr_nr, record.slutdato);
    // A row the calculation could not read has been told, and a run sees it as its
    // employee's failure (laesefejl::CKoersel): the record read is given as computed.
    if (!onlyWhenDated || IsDated(record))
        static_cast<void>(m_beregning->Compute(record, nullptr, cache));
}

void CMedarbejdereTabel::AlignWithTaxCard(CMedarbejderData& record, CTFCache* cache)
{
    if (!m_skattekort)
        m_skattekort = data::services::MakeSkattekortOpslag(*m_database);
    data::services::SkattekortVaerdier card;
    // Without a card valid at that date the row keeps the values it was stored with.
    if (!m_skattekort->FindValidCard(record.se_nr, record.cpr_nr, record.GetDispSlutDato(), card))
        return;
    // When the row already agrees with the card, the second calculation is saved. The comparison
    // is exact, so the smallest difference in one value copies the whole card.
    if (record.skattekorttype == card.type && record.traekprocent == card.traekprocent
        && record.frikort_rest_sidste_periode == card.frikort
        && record.dag_fradrag == card.dagFradrag && record.uge_fradrag == card.ugeFradrag
        && record._14dage_fradrag == card.fradrag14Dage && record.md_fradrag == card.mdFradrag)
        return;
    record.skattekorttype = card.type;
    record.traekprocent = card.traekprocent;
    record.frikort_rest_sidste_periode = card.frikort;
    record.dag_fradrag = card.dagFradrag;
    record.uge_fradrag = card.ugeFradrag;
    record._14dage_fradrag = card.fradrag14Dage;
    record.md_fradrag = card.mdFradrag;
    // The calculation above used the old card values and must be done again. Only the record in
    // memory has changed; nothing is stored here.
    Recalculate(record, cache, true);
}

bool CMedarbejdereTabel::WriteRow(const CMedarbejderData& record, CTabelRecordset& recordset,
                                  std::string& error)
{
    // Packed before a field is touched, so that a record that cannot be packed is refused with the
    // recordset unchanged.
    const std::optional<PackedColumns> packed = PackColumns(record, error);
    if (!packed)
        return false;
    FindPositions(recordset);
    std::size_t position = 0;
    for (const Kolonne& column : medarbejdere::kColumns)
    {
        const int field = (*m_positions)[position];
        if (field < 0)
        {
            // A later column that an incomplete upgrade left out has nowhere to go.
            if (position < medarbejdere::kFirstLaterColumn)
                throw CDaoException(platform::db::jet::kItemNotFound,
                                    "Item not found in this collection: "
                                        + std::string(column.field.name));
            ++position;
            continue;
        }
        CVariant value;
        // The same order of choices as in ReadColumn, so that each value is read back by the
        // conversion that matches the one it was written with.
        if (const PensionColumn* pension = FindPensionColumn(column))
        {
            std::string stored;
            pension::FormatPensionsselskab(stored, record.*pension->name,
                                           record.*pension->code);
            value = CVariant(stored);
        }
        else if (medarbejdere::IsPacked(column))
            value = PackedValue(*packed, column);
        else
            value = WriteValue(record, column);
        try
        {
            recordset.SetFieldValue(field, value);
        }
        catch (const CDaoException& e)
        {
            // Only a text that is too long is something the user can put right, so it alone
            // becomes a message and false; other errors go on to the caller. Fields before this
            // one are already set by then, so after false the caller must not store the row.
            if (e.GetJetError() != platform::db::jet::kFieldTooSmall)
                throw;
            error = platform::text::Format("Teksten i feltet %s er for lang (højst %d tegn).",
                                           column.field.name, static_cast<int>(column.field.size));
            return false;
        }
        ++position;
    }
    return true;
}
