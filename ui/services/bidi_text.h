#pragma once
// Lines made of several fields (a number, a name, a date, a place) keep
// their fields in order whatever scripts they are written in: each field
// is a directional run of its own, isolated from its neighbours, so a
// Hebrew or Arabic name neither turns the line round nor pulls a date's
// day next to it.
#include "output/reports/field_order.h"

#include <QString>

class WABSIndividual;

// The text as an isolated run whose direction follows its first letter
// (FSI ... PDI).
QString IsolatedRun(const QString& text);
// The display name (name and its number in brackets, when shown) with the
// name and the number each a run of their own.
QString IsolatedDisplayName(WABSIndividual& person);
// The text without the direction marks and isolates added for showing.
QString WithoutDirectionMarks(const QString& text);
