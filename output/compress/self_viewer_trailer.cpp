/*
 * Turns a trailer record into its fixed 1497-byte image and back, byte by byte, so neither the
 * host's byte order nor padding matters. Encode and Decode use the same offsets from the header,
 * so a field changed in one must be changed in the other. Numbers pass through Put32 and Get32,
 * texts through PutText and GetText. Neither direction checks Mark; it is carried as found.
 */
#include "output/compress/self_viewer_trailer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

void Put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
         std::uint32_t(at[3]) << 24;
}

// Writes only the text: the zeros after it are those already in the destination, so the field must
// be cleared beforehand, as Encode's array is.
void PutText(std::uint8_t* at, std::size_t size, const std::string& text) {
  const std::string fitted = FitTrailerText(text, size);
  std::memcpy(at, fitted.data(), fitted.size());
}

std::string GetText(const std::uint8_t* at, std::size_t size) {
  // The length is bounded by the field, so a field with no zero byte is read whole and the scan
  // never runs into the next one.
  std::size_t len = 0;
  while (len < size && at[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(at), len);
}

} // namespace

// With a field of 4, "ab" plus a two-byte character starts at keep = 3; byte 3 continues that
// character, so keep drops to 2 and "ab" is left. A field of 0 or 1 gives an empty text.
std::string FitTrailerText(const std::string& text, std::size_t fieldSize) {
  // Texts are UTF-8: a cut falls before a character, never inside one.
  std::size_t keep = std::min(text.size(), fieldSize > 0 ? fieldSize - 1 : 0);
  while (keep > 0 && keep < text.size() && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  std::string fitted = text.substr(0, keep);
  // A zero inside the text would end it early when read back; cut it there.
  const auto zero = fitted.find('\0');
  if (zero != std::string::npos) fitted.resize(zero);
  return fitted;
}

std::array<std::uint8_t, SelfViewerTrailer::Size> SelfViewerTrailer::Encode() const {
  std::array<std::uint8_t, Size> b{};
  std::uint8_t* p = b.data();
  Put32(p + ArchiveOffsetAt, ArchiveOffset);
  Put32(p + BlockCountAt, BlockCount);
  Put32(p + FirstIndividualAt, static_cast<std::uint32_t>(FirstIndividual));
  p[AllowExtractAt] = AllowExtract;
  // The double is stored as its raw 64 bits, low half first, so it comes back exactly.
  const std::uint64_t created = std::bit_cast<std::uint64_t>(Created);
  Put32(p + CreatedAt, static_cast<std::uint32_t>(created));
  Put32(p + CreatedAt + 4, static_cast<std::uint32_t>(created >> 32));
  PutText(p + FileNameAt, FileNameSize, FileName);
  PutText(p + TitleAt, TitleSize, Title);
  PutText(p + SenderNameAt, SenderNameSize, SenderName);
  PutText(p + EmailAt, EmailSize, Email);
  PutText(p + Address1At, Address1Size, Address1);
  PutText(p + Address2At, Address2Size, Address2);
  PutText(p + WebSiteAt, WebSiteSize, WebSite);
  PutText(p + PhoneAt, PhoneSize, Phone);
  PutText(p + MessageAt, MessageSize, Message);
  Put32(p + MarkAt, Mark);
  return b;
}

SelfViewerTrailer SelfViewerTrailer::Decode(const std::uint8_t* p) {
  SelfViewerTrailer t;
  t.ArchiveOffset = Get32(p + ArchiveOffsetAt);
  t.BlockCount = Get32(p + BlockCountAt);
  t.FirstIndividual = static_cast<std::int32_t>(Get32(p + FirstIndividualAt));
  t.AllowExtract = p[AllowExtractAt];
  const std::uint64_t created =
      std::uint64_t(Get32(p + CreatedAt)) | std::uint64_t(Get32(p + CreatedAt + 4)) << 32;
  t.Created = std::bit_cast<double>(created);
  t.FileName = GetText(p + FileNameAt, FileNameSize);
  t.Title = GetText(p + TitleAt, TitleSize);
  t.SenderName = GetText(p + SenderNameAt, SenderNameSize);
  t.Email = GetText(p + EmailAt, EmailSize);
  t.Address1 = GetText(p + Address1At, Address1Size);
  t.Address2 = GetText(p + Address2At, Address2Size);
  t.WebSite = GetText(p + WebSiteAt, WebSiteSize);
  t.Phone = GetText(p + PhoneAt, PhoneSize);
  t.Message = GetText(p + MessageAt, MessageSize);
  t.Mark = Get32(p + MarkAt);
  return t;
}
