#pragma once
// The offer, while the main window is created, to become the program that
// opens GEDCOM files, and keeping that association pointing at this copy.
class QWidget;

// Runs the check while option GEDAssoc is on: asks (Yes, No to stop
// checking, Cancel to ask again next time), writes the association, and
// reports a failed write once (the check is then switched off).
void RegisterFileAssociation(QWidget* parent);
