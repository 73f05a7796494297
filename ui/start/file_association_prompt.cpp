#include "ui/start/file_association_prompt.h"

#include "model/settings.h"
#include "platform/file_association.h"
#include "platform/registry_store.h"
#include "ui/services/prompt_service.h"

void RegisterFileAssociation(QWidget* parent) {
  if (!WOptions::GetOptionBool(WOptions::GEDAssoc)) return;
  WAssociationOutcome outcome;
  try {
    WRegistryStore store(WRegistryStore::DefaultPath());
    outcome = RegisterGedcomAssociation(store, ViewerCopyIn(WOptions::GetProgramDir()), [parent] {
      switch (Prompts().AskYesNoCancel(
          parent, QStringLiteral("Tarnwick Quillomar"),
          QStringLiteral("Do you want Quillomar to be the default viewer of GEDCOM files?\rThis means that when you "
                         "double click on a GEDCOM file, Quillomar will open it\r\rPress \"No\" to stop performing "
                         "this check.\rPress \"Cancel\" to skip this check for now."))) {
      case WPromptAnswer::Yes: return WAssociationAnswer::Yes;
      case WPromptAnswer::No: return WAssociationAnswer::No;
      case WPromptAnswer::Cancel: break;
      }
      return WAssociationAnswer::Cancel;
    });
  } catch (const std::exception& e) {
    outcome.Error = e.what();
  }
  if (outcome.StopChecking) WOptions::SetOptionBool(WOptions::GEDAssoc, false);
  if (!outcome.Error.empty()) {
    // Said once: asking again at every start would fail the same way.
    WOptions::SetOptionBool(WOptions::GEDAssoc, false);
    Prompts().ShowError(parent, QStringLiteral("Quillomar could not make itself the viewer of GEDCOM files:\r") +
                                    QString::fromLocal8Bit(outcome.Error.c_str()));
  }
}
