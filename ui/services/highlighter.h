#pragma once
// The views see the highlighting of the open file only through the
// engine's group interface.
#include "model/analysis/highlight_group_interface.h"
