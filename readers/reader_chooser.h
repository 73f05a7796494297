#pragma once
// Turns a file name into an unloaded reader collection: the kind comes from
// the extension, then the first bytes or the first line are checked where a
// kind has versions or variants this viewer cannot read. Expected refusals
// come back as a reason text; file errors of an existing file pass on as
// exceptions. The chooser never loads: the caller calls Open.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/collection.h"
#include "platform/errors.h"

class WABSCollection;

// File kinds are the collection's own (FileKindGEDCOM, ...).

// PAF version codes of DetectPafVersion.
enum : int { PAF_VERSION_UNKNOWN = 1, PAF_VERSION_3 = 300, PAF_VERSION_4 = 400, PAF_VERSION_5 = 500 };

// A TMG project file that cannot be opened or read: an input/output error.
class ETMGProjectReadError : public EInOutError {
public:
  using EInOutError::EInOutError;
};

// kind 0 takes the kind from the extension. On failure: null and reason set;
// on success the reason is left as it was. A GEDCOM, PAF or TMG file that
// cannot be opened for reading at all (missing, unreadable, not a regular
// file) raises the readers' open error (EReadOnlyOpenError) with why.
std::unique_ptr<WABSCollection> OpenCollectionForFile(const std::string& fileName, std::string& reason,
                                                      uint8_t kind = FileKindUnknown);
// Extension with its dot, already lower case; exact comparison.
uint8_t FileKindFromExtension(const std::string& extension);
// The lower-cased extension of the last path component ("" when none).
std::string LowerCaseExtension(const std::string& fileName);
// True when a file opened as GEDCOM is plainly something else: a NUL byte
// in its first lines (a program, an archive, a self-viewing file), or text
// of which no line starts with a level number. Nothing a real GEDCOM file
// can hold trips it: a byte-order mark, blank or indented lines, any line
// breaks, any letter case. Data without a visible byte is left to the reader.
bool IsPlainlyNotGedcom(std::string_view data);
// True when the file is UTF-16: it starts with a byte-order mark (FF FE or
// FE FF), or with "0 " in two bytes a character (30 00 20 00, 00 30 00 20).
bool IsUnicodeTextFile(const std::string& fileName);
// 300, 400, 500, or 1 when unrecognised or unreadable.
int DetectPafVersion(const std::string& fileName);
// The third word of a first line "TMG Version <word>", else "".
// Raises ETMGProjectReadError when the file cannot be opened.
std::string ReadProjectVersion(const std::string& fileName);
