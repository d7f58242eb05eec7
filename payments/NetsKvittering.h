#pragma once

#include <string>
#include <string_view>

/// The Danish explanation of a receipt file from Nets, record by record; the one text
/// "Kvitteringen kan ikke læses..." when a line is short, not an "OS" record or of an
/// unknown type, or when nothing could be explained. The bytes are the file's (8-bit).
std::string ForklarNetsKvittering(std::string_view bytes);
