/*
 * Carries a change of conditions from the editor through the host's calculation to the views and
 * the strip, one run at a time. HLGuiManChange does the run; while a calculation or a reader is
 * active it only sets deferred_, and RunDeferred starts it once both are over. Several changes
 * held back this way collapse into one run, which takes the editor's strings as they are then. The
 * gate keeps a calculating flag of its own, separate from the panel's.
 */
#include "ui/panels/highlighting_panel.h"

#include <QVBoxLayout>

#include "model/analysis/highlight_group.h"
#include "model/settings.h"
#include "model/wait.h"
#include "ui/conditions/condition_editor.h"
#include "ui/panels/highlight_text_panel.h"

namespace {
// Sets a flag for its lifetime, so an exception clears it too.
struct FlagOn {
  // The destructor writes false, not the former value, so scopes on the same flag must not nest.
  // HLGuiManChange tests the flag before opening one.
  bool& flag;
  explicit FlagOn(bool& f) : flag(f) { flag = true; }
  ~FlagOn() { flag = false; }
};
} // namespace

WHighlightGate::WHighlightGate(WABSCollection* collection) : group_(std::make_unique<WHLGroup>(collection)) {}

WHighlightGate::~WHighlightGate() = default;

bool WHighlightGate::IsHighlighted(std::int32_t individual) {
  return !calculating_ && group_->IsHighlighted(individual);
}

void WHighlightGate::SetConditionString(const std::string& text) { group_->SetConditionString(text); }

void WHighlightGate::CalculateHighlights() {
  const FlagOn flag(calculating_);
  group_->CalculateHighlights();
}

std::string WHighlightGate::GetDescription() { return group_->GetDescription(); }

THighlightingPanel::THighlightingPanel(WHighlightingHost& host, THighlightTextPanel* text, QWidget* parent)
    : QWidget(parent), host_(host), text_(text), editor_(new WHLGuiColMan(this)) {
  setObjectName(QStringLiteral("HighlightingPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);
  connect(editor_, &WHLGuiMan::OnChange, this, &THighlightingPanel::HLGuiManChange);
  connect(editor_, &WHLGuiMan::OnApply, this, &THighlightingPanel::HLGuiColManApply);
}

void THighlightingPanel::BindFile(WABSCollection* collection, WColSortIterator* list1, WColSortIterator* list2,
                                  WColSortIterator* list3, WColSortIterator* list4) {
  editor_->SetCollection(collection, list1, list2, list3, list4);
  editor_->SetHLStrings("1");
}

void THighlightingPanel::SetApplyMode(bool manual) { editor_->SetApplyMode(manual); }

void THighlightingPanel::HLGuiManChange() {
  if (!host_.HighlightFileOpen()) return;
  if (calculating_ || readers_ > 0) {
    // The group is in use while the message loop runs: apply afterwards.
    deferred_ = true;
    return;
  }
  // Busy for the whole road, so a change made while the wait window lets
  // the message loop run is kept pending and runs when busy is cleared.
  struct BusyScope {
    WHLGuiColMan* editor;
    explicit BusyScope(WHLGuiColMan* e) : editor(e) { editor->SetBusy(true); }
    ~BusyScope() { editor->SetBusy(false); }
  } busy(editor_);
  {
    // This inner block closes the wait window and clears calculating_ before the host is notified;
    // otherwise RunDeferred below would still see a calculation and return.
    const FlagOn calculating(calculating_);
    WWaitScope wait("Calculating.  Please Wait...");
    host_.CalculateHighlightGroup(editor_->HLStrings());
  }
  host_.HighlightsChanged();
  UpdateHighlightText();
  RunDeferred();
}

// Starts no calculation: that belongs to HLGuiManChange, and only the wording is brought up to
// date here.
void THighlightingPanel::HLGuiColManApply() {
  if (!host_.HighlightFileOpen()) return;
  UpdateHighlightText();
}

void THighlightingPanel::UpdateHighlightText() {
  if (text_ == nullptr) return;
  const bool hasGroup = host_.HasHighlightGroup();
  text_->ShowText(HighlightDescriptionText(WOptions::GetOptionBool(WOptions::HLText),
                                           editor_->HasPendingChanges(), hasGroup,
                                           hasGroup ? host_.HighlightDescription() : std::string(),
                                           editor_->GetConditionCount()));
}

void THighlightingPanel::BeginHighlightRead() { ++readers_; }

// Reads may nest. With two open, the first end leaves readers_ at 1 and nothing runs; the second
// brings it to 0 and a waiting change is calculated within this call.
void THighlightingPanel::EndHighlightRead() {
  if (readers_ > 0) --readers_;
  RunDeferred();
}

void THighlightingPanel::RunDeferred() {
  if (!deferred_ || calculating_ || readers_ > 0) return;
  // Cleared before the run, so a change arriving during it can set the flag again and is not lost.
  deferred_ = false;
  HLGuiManChange();
}
