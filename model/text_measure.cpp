#include "model/text_measure.h"

#include "model/host.h"
#include "model/text_utils.h"

namespace {
// -1 until the screen has been asked, then 0 or 1.
int largeFontsCache = -1;
} // namespace

std::string FitTextToWidth(const std::string& text, int width, const WTextMeasure& canvas) {
  if (text.empty() || canvas.TextWidth(text) <= width)
    return text;
  // Grow a prefix by whole characters until it reaches the limit, then give
  // back the character that made it reach it.
  std::size_t kept = 0;
  std::size_t len = NextCharEnd(text, 0);
  while (len < text.size() && canvas.TextWidth(text.substr(0, len)) < width) {
    kept = len;
    len = NextCharEnd(text, len);
  }
  return text.substr(0, kept);
}

bool IsLargeFonts() {
  if (largeFontsCache < 0)
    largeFontsCache = Host().ScreenPixelsPerInch() == 120 ? 1 : 0;
  return largeFontsCache == 1;
}

void ResetLargeFontsCache() { largeFontsCache = -1; }
