#pragma once
// The views as plain text, for the clipboard and for list files: one pure
// function per page, over the abstract collection (no Qt). Texts are
// UTF-8 like every text read from a family file; each line ends with CR LF.
// A page that cannot give a text answers no value.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class WABSCollection;
class WCollectionIterator;
class WDesIterator;
class WListColumns;

// How a list is copied: fixed-width columns, or comma-separated values
// (also when they are saved to a file as well).
enum class WListTextFormat { Fixed, CSV };

// Lets the message loop run during long copies (every 50 descendant rows,
// every 25 list rows); empty to run straight through.
using WTextPump = std::function<void()>;

// Appends one fixed-width field of `width` characters minus one: the text
// cut to width - 2 characters (never inside one) and padded with blanks. Nothing for a width
// of 1 or less.
void WriteFixedField(std::string& buffer, const std::string& text, int width);

// The text in double quotes, with every double quote in it doubled.
std::string QuoteCSV(const std::string& text);

// General page. `raw`: the header and submitter as their record texts.
std::string GeneralPageText(WABSCollection& collection, const std::string& fileName, bool raw);

// Individual page; no value when the individual does not exist.
std::optional<std::string> IndividualPageText(WABSCollection& collection, std::int32_t individual,
                                              bool raw);

// Family page for the subject and the spouse family shown (0 none); no
// value without a subject.
std::optional<std::string> FamilyPageText(WABSCollection& collection, std::int32_t subject,
                                          std::int32_t family);

// Pedigree page: four generations above the subject, and the spouse of
// the family shown, drawn on a 30-line by 79-character screen.
std::string PedigreePageText(WABSCollection& collection, std::int32_t subject, std::int32_t family);

// Descendants page over the rows the view built.
std::string DescendantsPageText(WABSCollection& collection, const WDesIterator& rows,
                                const WTextPump& pump = {});

// List or Highlighted page: a header line of the set's short captions,
// then one line per individual of the list, in list order.
std::string ListPageText(const WListColumns& columns, WCollectionIterator& list,
                         WListTextFormat format, const WTextPump& pump = {});

// Islands page: one line per island (computing the islands when needed).
std::string IslandsPageText(WABSCollection& collection, WListTextFormat format);

// Writes the text (up to a NUL, when it holds one) to the file, then one
// more CR LF. The file is UTF-8, so that a spreadsheet reads accented
// names right; it is saved as every file for the user is (replaced whole,
// never left half written, never over `openFile`, the file the list comes
// from). Nothing for an empty name; raises EInOutError when the file
// cannot be written.
void SaveListText(const std::string& fileName, const std::string& buffer, const std::string& openFile = {});
