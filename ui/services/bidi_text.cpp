/*
 * Wraps fields in invisible directional isolates for display and strips such characters again.
 */
#include "ui/services/bidi_text.h"

#include "ui/services/ansi_text.h"
#include "ui/services/model_access.h"

namespace {
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool IsDirectionMark(QChar c) {
  const char16_t u = c.unicode();
  // LRM and RLM, then the embeddings and overrides with their terminator, then the isolates with
  // theirs.
  return u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}
} // namespace

QString IsolatedRun(const QString& text) {
  // An empty field gains no invisible characters, so it still tests as empty.
  if (text.isEmpty()) return text;
  return QChar(kFirstStrongIsolate) + text + QChar(kPopDirectionalIsolate);
}

QString IsolatedDisplayName(WABSIndividual& person) {
  const QString display = AnsiToQString(person.GetDisplayName());
  // "Ann Lee [I1]" with the name "Ann Lee" becomes two runs, "Ann Lee" and " [I1]".
  const QString name = AnsiToQString(person.GetFullNameText(true));
  // The number the options add behind the name: " [I1]", " (1)", " {A7}".
  if (!name.isEmpty() && display.size() > name.size() && display.startsWith(name))
    return IsolatedRun(name) + IsolatedRun(display.mid(name.size()));
  // Without a non-empty name as its proper prefix, the display text stays one run.
  return IsolatedRun(display);
}

QString WithoutDirectionMarks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!IsDirectionMark(c)) out += c;
  return out;
}
