#pragma once
// A line built from several fields (a number, a name, dates, places, "+",
// "m.", brackets) reads from the left in the order it was built, whatever
// scripts its fields are written in, and each field reads in its own
// direction: a field holding right-to-left letters becomes a directional
// run of its own, and the line starts with a left-to-right mark so that
// whoever lays it out (a grid cell, a label, a report page) takes it as a
// left-to-right line and keeps its alignment.
#include <QString>
#include <vector>

// A piece of a line: a field that reads in its own direction (it holds
// right-to-left letters), or the text around such fields.
struct WLineRun {
  QString Text;
  bool Isolated = false;
};
// The line cut into runs (one plain run when nothing is isolated).
std::vector<WLineRun> FieldRuns(const QString& text);

// The line ready to be laid out; a line without right-to-left letters, or
// one whose fields were already isolated where it was built, is returned as
// it is.
QString FieldOrderedLine(const QString& text);
// The runs of a line put together as FieldOrderedLine lays them out: the
// left-to-right mark first, then each run, an isolated one between its
// isolate marks. For a caller that has cut the line already.
QString JoinFieldRuns(const std::vector<WLineRun>& runs);
