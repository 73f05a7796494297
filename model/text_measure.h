#pragma once
// Measuring text in pixels, for the few model functions that cut a text to
// a column or choose sizes by the screen's resolution. The model never
// includes Qt: the user interface and the reports hand in a measurer over
// their own canvas; tests hand in a fake.
#include <string>

class WTextMeasure {
public:
  virtual ~WTextMeasure() = default;
  // The width in pixels of the text (UTF-8) as it would be
  // drawn with the canvas's current font.
  virtual int TextWidth(const std::string& text) const = 0;
};

// The text itself when it is empty or fits in `width` pixels; otherwise the
// longest prefix narrower than `width` (no ellipsis; empty when even the
// first character is too wide).
std::string FitTextToWidth(const std::string& text, int width, const WTextMeasure& canvas);

// True when the screen runs at 120 logical dots per inch ("large fonts").
// Asked of Host() once, then cached for the rest of the run.
bool IsLargeFonts();
// Forgets the cached answer so that the next IsLargeFonts asks again (for
// tests that install a host with another resolution).
void ResetLargeFontsCache();
