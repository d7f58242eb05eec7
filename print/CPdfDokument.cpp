#include "print/CPdfDokument.h"

#include <filesystem>
#include <system_error>

CPdfDokument CPdfDokument::New()
{
    CPdfDokument result;
    result.m_state.reset(new State);
    result.m_state->doc = HPDF_New(&CPdfDokument::Dispatch, result.m_state.get());
    if (result.m_state->doc == nullptr)
        result.m_state.reset();
    return result;
}

bool CPdfDokument::Renew()
{
    if (!m_state)
        return false;
    if (HPDF_NewDoc(m_state->doc) != HPDF_OK)
    {
        m_state.reset();
        return false;
    }
    return true;
}

void CPdfDokument::SetErrorHandler(ErrorHandler handler, void* user)
{
    if (!m_state)
        return;
    m_state->handler = handler;
    m_state->user = user;
}

std::string CPdfDokument::LoadTrueType(const std::string& file)
{
    if (!m_state)
        return {};
    const auto known = m_state->trueType.find(file);
    if (known != m_state->trueType.end())
        return known->second;
    std::string name;
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
    {
        // A font that cannot be read is no error of the document: the caller takes
        // another. Its errors are not passed on.
        const ErrorHandler handler = m_state->handler;
        m_state->handler = nullptr;
        if (!m_state->utf8)
            m_state->utf8 = HPDF_UseUTFEncodings(m_state->doc) == HPDF_OK;
        const char* loaded =
            m_state->utf8 ? HPDF_LoadTTFontFromFile(m_state->doc, file.c_str(), HPDF_TRUE)
                          : nullptr;
        if (loaded != nullptr)
            name = loaded;
        else
            HPDF_ResetError(m_state->doc);
        m_state->handler = handler;
    }
    m_state->trueType.emplace(file, name);
    return name;
}

void CPdfDokument::Dispatch(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* state)
{
    auto* s = static_cast<State*>(state);
    if (s->handler != nullptr)
        s->handler(errorNo, detailNo, s->user);
}

void CPdfDokument::Free::operator()(State* state) const
{
    if (state->doc != nullptr)
        HPDF_Free(state->doc);
    delete state;
}
