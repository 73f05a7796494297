#pragma once
// The model headers the user interface reads, in one place.
#include "model/collection.h"
#include "model/date.h"
#include "model/date_diff.h"
#include "model/individual.h"
#include "model/marriage.h"
#include "model/records.h"
#include "model/settings.h"
