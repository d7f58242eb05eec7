#pragma once

#include <stdexcept>
#include <string>

namespace platform::db
{

/// The Jet error numbers the program tells apart.
namespace jet
{
inline constexpr int kTableExists = 3010;
inline constexpr int kDuplicateKey = 3022;
inline constexpr int kFileNotFound = 3024;
inline constexpr int kWrongPassword = 3031;
inline constexpr int kDiskError = 3043;
inline constexpr int kCannotOpen = 3051;
inline constexpr int kTooFewParameters = 3061;
inline constexpr int kSyntaxError = 3075;
inline constexpr int kNoSuchTable = 3078;
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kLocked = 3218;
inline constexpr int kItemNotFound = 3265;
inline constexpr int kFieldTooSmall = 3163;
inline constexpr int kNotSupported = 3251;
inline constexpr int kNotUpdatable = 3027;
inline constexpr int kUpdateWithoutEdit = 3020;
inline constexpr int kUnrecognisedFormat = 3343;
inline constexpr int kOpenedExclusively = 3356;
inline constexpr int kCorrupt = 3049;
inline constexpr int kDatabaseExists = 3204;
inline constexpr int kGeneral = 3000;
/// A row the change writes was changed by another user since it was read.
inline constexpr int kAndenArbejdsstation = 3197;
} // namespace jet

/// An engine failure, as the framework's DAO exception: the Jet error number and the
/// engine's text.
class CDaoException : public std::runtime_error
{
public:
    CDaoException(int jetError, const std::string& message);

    int GetJetError() const { return m_jetError; }

private:
    int m_jetError;
};

} // namespace platform::db
