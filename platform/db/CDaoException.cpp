/*
 * Carries an engine failure as its Jet error number and text.
 */
#include "platform/db/CDaoException.h"

namespace platform::db
{

CDaoException::CDaoException(int jetError, const std::string& message)
    : std::runtime_error(message), m_jetError(jetError)
{
}

} // namespace platform::db
