#pragma once
// The 1497 bytes that end every self-viewing file: where the archive
// starts, how many blocks it has, the sender's details and the viewing
// options. Little-endian and packed; each text field holds at most its size
// minus one bytes of UTF-8, then zeros.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct SelfViewerTrailer {
  static constexpr std::size_t Size = 1497;
  static constexpr std::uint32_t GedcomMark = 0xDEADBEEF;

  // Offsets and sizes of the fields inside the trailer.
  enum : std::size_t {
    ArchiveOffsetAt = 0,
    BlockCountAt = 4,
    FirstIndividualAt = 8,
    AllowExtractAt = 12,
    CreatedAt = 13,
    FileNameAt = 21, FileNameSize = 64,
    TitleAt = 85, TitleSize = 32,
    SenderNameAt = 117, SenderNameSize = 64,
    EmailAt = 181, EmailSize = 64,
    Address1At = 245, Address1Size = 64,
    Address2At = 309, Address2Size = 64,
    WebSiteAt = 373, WebSiteSize = 64,
    PhoneAt = 437, PhoneSize = 32,
    MessageAt = 469, MessageSize = 1024,
    MarkAt = 1493,
  };

  std::uint32_t ArchiveOffset = 0;
  std::uint32_t BlockCount = 0;
  std::int32_t FirstIndividual = 0;
  std::uint8_t AllowExtract = 0;
  // Days since 30 December 1899, the time of day as the fraction.
  double Created = 0;
  std::string FileName; // name and extension only
  std::string Title;
  std::string SenderName;
  std::string Email;
  std::string Address1;
  std::string Address2;
  std::string WebSite;
  std::string Phone;
  std::string Message; // lines joined by CR LF
  std::uint32_t Mark = 0;

  // The trailer's bytes; texts longer than their field are cut.
  std::array<std::uint8_t, Size> Encode() const;
  // Reads the fields from Size bytes; each text stops at its first zero
  // byte or at the end of its field, whichever comes first.
  static SelfViewerTrailer Decode(const std::uint8_t* bytes);

  bool operator==(const SelfViewerTrailer&) const = default;
};

// A UTF-8 text cut to what a field of this size holds (its size minus one
// bytes), between characters.
std::string FitTrailerText(const std::string& text, std::size_t fieldSize);
