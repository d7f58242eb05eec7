#include "data/ui/ILoenApp.h"

#include <cassert>

namespace
{

ILoenApp* g_app = nullptr;

} // namespace

ILoenApp* ILoenApp::Find()
{
    return g_app;
}

ILoenApp& ILoenApp::Get()
{
    assert(g_app);
    return *g_app;
}

void ILoenApp::Register(ILoenApp* app)
{
    g_app = app;
}
