#include "ui/panels/highlighting_panel.h"

#include <QVBoxLayout>

#include "model/settings.h"
#include "model/wait.h"
#include "ui/conditions/condition_editor.h"
#include "ui/panels/highlight_text_panel.h"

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
    struct Calculating {
      bool& flag;
      explicit Calculating(bool& f) : flag(f) { flag = true; }
      ~Calculating() { flag = false; }
    } calculating(calculating_);
    WWaitScope wait("Calculating.  Please Wait...");
    host_.CalculateHighlightGroup(editor_->HLStrings());
  }
  host_.HighlightsChanged();
  UpdateHighlightText();
  RunDeferred();
}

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

void THighlightingPanel::EndHighlightRead() {
  if (readers_ > 0) --readers_;
  RunDeferred();
}

void THighlightingPanel::RunDeferred() {
  if (!deferred_ || calculating_ || readers_ > 0) return;
  deferred_ = false;
  HLGuiManChange();
}
