#pragma once
// The list column specifications the main window keeps in the ini file
// ("1,2,7,65,67,19,18"). A hand-edited value that cannot be read never
// stops start-up: it gives way to the default.
#include <string>

// True when every comma-separated item is an integer and there are at most
// 68 items (one per column kind).
bool IsReadableColumnSpec(const std::string& spec);
// The spec itself when readable, else the default.
std::string ReadableColumnSpecOr(const std::string& spec, const std::string& fallback);

constexpr const char* kDefaultListColumns = "1,2,7,65,67,19,18";
