#include "print/CPdfDokument.h"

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
