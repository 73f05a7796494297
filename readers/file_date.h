#pragma once
// The last-write date of a file as the General view shows it.
#include <string>

// "dd mmm yyyy, h:mm AM/PM" in local time; empty when it cannot be read.
std::string FileDateText(const std::string& fileName);
