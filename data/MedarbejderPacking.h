#pragma once

#include "data/CMedarbejderData.h"
#include "data/TabelKolonner.h"

#include <array>
#include <optional>
#include <span>
#include <string>

/// The eight flags of fritlf_sundhed_beregn, in bit order.
inline constexpr std::array<bool CMedarbejderData::*, 8> kFritlfSundhedFlags = {
    &CMedarbejderData::ferie_af_fritelefon, &CMedarbejderData::sh_af_fritelefon,
    &CMedarbejderData::fv_af_fritelefon, &CMedarbejderData::pension_af_fritelefon,
    &CMedarbejderData::ferie_af_sundhed, &CMedarbejderData::sh_af_sundhed,
    &CMedarbejderData::fv_af_sundhed, &CMedarbejderData::pension_af_sundhed};

/// The eight flags of kostlogi_fribil_beregn, in bit order.
inline constexpr std::array<bool CMedarbejderData::*, 8> kKostlogiFribilFlags = {
    &CMedarbejderData::ferie_af_kostlogi, &CMedarbejderData::sh_af_kostlogi,
    &CMedarbejderData::fv_af_kostlogi, &CMedarbejderData::pension_af_kostlogi,
    &CMedarbejderData::ferie_af_fribil, &CMedarbejderData::sh_af_fribil,
    &CMedarbejderData::fv_af_fribil, &CMedarbejderData::pension_af_fribil};

/// Length of the stored fv_til_pens and sh_til_pens texts.
constexpr std::size_t kTilPensLength = 31;
/// Length of the stored sammensat_felt1 text.
constexpr std::size_t kSammensatFelt1Length = 72;

/// An amount in hundredths as width characters, zero-padded, a minus sign allowed; none
/// when the value does not fit the width (-99.99 to 999.99 for width 5).
std::optional<std::string> PackOereFelt(double value, int width);
/// The number in length characters from position pos, in hundredths; 0 when the text is
/// shorter or the field holds no digits.
double UnpackOereFelt(const std::string& text, std::size_t pos, std::size_t length);

/// A flag set as stored: bit k set when flag k is false.
int PackFlags(const CMedarbejderData& data,
    const std::array<bool CMedarbejderData::*, 8>& flags);
/// Sets the flags from a stored flag set (0, as for NULL, means all true).
void UnpackFlags(int stored, CMedarbejderData& data,
    const std::array<bool CMedarbejderData::*, 8>& flags);

/// The values of the packed columns of a record, ready to be written.
struct PackedColumns
{
    int fritlf_sundhed_beregn = 0;
    int kostlogi_fribil_beregn = 0;
    std::string fv_til_pens;
    std::string sh_til_pens;
    std::string sammensat_felt1;
};

/// Packs the record's flag sets, fv_til_pens, sh_til_pens and sammensat_felt1. A value
/// that does not fit its field gives no result and a Danish message in error.
std::optional<PackedColumns> PackColumns(const CMedarbejderData& data, std::string& error);

/// Sets fv_til_pens_ordning and its three amounts from the stored text (NULL as empty);
/// a text that is not 31 characters long gives ordning 2 and zero amounts.
void UnpackFvTilPens(const std::string& stored, CMedarbejderData& data);
void UnpackShTilPens(const std::string& stored, CMedarbejderData& data);
/// Sets indkomsttype and the extra-holiday account from the stored text (NULL as empty);
/// a text shorter than 72 characters gives the defaults.
void UnpackSammensatFelt1(const std::string& stored, CMedarbejderData& data);
/// The income type of a stored sammensat_felt1 alone, as UnpackSammensatFelt1 sets it.
int UnpackIndkomsttype(const std::string& stored);

/// A member that a packed column holds, and the name a store that merges the row by field
/// gives it.
struct PakketFelt
{
    tabelkolonner::Member<CMedarbejderData> member;
    const char* navn;
};
/// Every member the packed columns hold, each a field of its own.
std::span<const PakketFelt> PakkedeFelter();
