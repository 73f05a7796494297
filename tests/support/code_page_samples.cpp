#include "tests/support/code_page_samples.h"

namespace qmtest {

const std::vector<CodePageSample>& CodePageSamples() {
  static const std::vector<CodePageSample> samples = {
      {437, "\x9B", "\xC2\xA2", "cent sign"},
      {737, "\x80", "\xCE\x91", "Greek capital alpha"},
      {850, "\x9B", "\xC3\xB8", "o with stroke"},
      {852, "\xA5", "\xC4\x85", "a with ogonek"},
      {857, "\x8D", "\xC4\xB1", "dotless i"},
      {860, "\x84", "\xC3\xA3", "a with tilde"},
      {861, "\x8C", "\xC3\xB0", "eth"},
      {863, "\x84", "\xC3\x82", "capital A with circumflex"},
      {865, "\xAF", "\xC2\xA4", "currency sign"},
      {866, "\x8F", "\xD0\x9F", "Cyrillic capital pe"},
      {874, "\xA1", "\xE0\xB8\x81", "Thai ko kai"},
      {932, "\x82\xA0", "\xE3\x81\x82", "hiragana a"},
      {936, "\xB0\xA1", "\xE5\x95\x8A", "ideograph U+554A"},
      {949, "\xB0\xA1", "\xEA\xB0\x80", "Hangul ga"},
      {950, "\xA4\x40", "\xE4\xB8\x80", "ideograph one"},
      {1250, "\xB9", "\xC4\x85", "a with ogonek"},
      {1251, "\xC0", "\xD0\x90", "Cyrillic capital a"},
      {1252, "\x80", "\xE2\x82\xAC", "euro sign"},
      {1253, "\xC1", "\xCE\x91", "Greek capital alpha"},
      {1254, "\xFD", "\xC4\xB1", "dotless i"},
      {1255, "\xE0", "\xD7\x90", "Hebrew alef"},
      {1256, "\xC7", "\xD8\xA7", "Arabic alef"},
      {1257, "\xE0", "\xC4\x85", "a with ogonek"},
      {1258, "\xD0", "\xC4\x90", "capital D with stroke"},
      // The one-byte sets of other systems, by their Windows numbers.
      {10000, "\x8E", "\xC3\xA9", "Mac OS Roman e with acute"},
      {20866, "\xA4", "\xE2\x95\x93", "KOI8-R box drawing down double and right single"},
      {21866, "\xA4", "\xD1\x94", "KOI8-U Ukrainian ie"},
      {28591, "\xA4", "\xC2\xA4", "ISO-8859-1 currency sign"},
      {28592, "\xB1", "\xC4\x85", "ISO-8859-2 a with ogonek"},
      {28593, "\xA1", "\xC4\xA6", "ISO-8859-3 capital H with stroke"},
      {28594, "\xA2", "\xC4\xB8", "ISO-8859-4 kra"},
      {28595, "\xB0", "\xD0\x90", "ISO-8859-5 Cyrillic capital a"},
      {28596, "\xC7", "\xD8\xA7", "ISO-8859-6 Arabic alef"},
      {28597, "\xB6", "\xCE\x86", "ISO-8859-7 Greek capital alpha with tonos"},
      {28598, "\xE0", "\xD7\x90", "ISO-8859-8 Hebrew alef"},
      {28599, "\xD0", "\xC4\x9E", "ISO-8859-9 capital G with breve"},
      {28600, "\xA1", "\xC4\x84", "ISO-8859-10 capital A with ogonek"},
      {28601, "\xA1", "\xE0\xB8\x81", "ISO-8859-11 Thai ko kai"},
      {28603, "\xA1", "\xE2\x80\x9D", "ISO-8859-13 right double quotation mark"},
      {28604, "\xA1", "\xE1\xB8\x82", "ISO-8859-14 capital B with dot above"},
      {28605, "\xA4", "\xE2\x82\xAC", "ISO-8859-15 euro sign"},
  };
  return samples;
}

const CodePageSample* CodePageSampleOf(int codePage) {
  for (const CodePageSample& s : CodePageSamples())
    if (s.CodePage == codePage) return &s;
  return nullptr;
}

} // namespace qmtest
