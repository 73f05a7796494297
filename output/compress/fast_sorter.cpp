#include "output/compress/fast_sorter.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kL = 0;
constexpr std::uint8_t kS = 1;

void BucketStarts(const std::int32_t* counts, std::int32_t* buckets, std::int32_t k) {
  std::int32_t sum = 0;
  for (std::int32_t c = 0; c < k; ++c) {
    buckets[c] = sum;
    sum += counts[c];
  }
}

void BucketEnds(const std::int32_t* counts, std::int32_t* buckets, std::int32_t k) {
  std::int32_t sum = 0;
  for (std::int32_t c = 0; c < k; ++c) {
    sum += counts[c];
    buckets[c] = sum;
  }
}

// From the sorted LMS suffixes in sa, places every L-type suffix (scan up)
// and then every S-type suffix (scan down) in order. The end of the text is
// virtual: the suffix that precedes it, n - 1, is L-type and comes first.
template <typename Char>
void Induce(const Char* text, const std::uint8_t* types, std::int32_t* sa, std::int32_t n,
            std::int32_t k, const std::int32_t* counts, std::int32_t* buckets) {
  BucketStarts(counts, buckets, k);
  sa[buckets[text[n - 1]]++] = n - 1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t j = sa[i] - 1;
    if (j >= 0 && types[j] == kL) sa[buckets[text[j]]++] = j;
  }
  BucketEnds(counts, buckets, k);
  for (std::int32_t i = n - 1; i >= 0; --i) {
    const std::int32_t j = sa[i] - 1;
    if (j >= 0 && types[j] == kS) sa[--buckets[text[j]]] = j;
  }
}

} // namespace

template <typename Char>
void TFastSorter::InducedSort(const Char* text, std::int32_t* sa, std::int32_t n, std::int32_t k,
                              std::size_t depth) {
  if (n <= 0) return;
  if (n == 1) {
    sa[0] = 0;
    return;
  }
  if (Levels.size() <= depth) Levels.resize(depth + 1);
  Level& level = Levels[depth];
  level.Types.resize(static_cast<std::size_t>(n));
  level.Counts.assign(static_cast<std::size_t>(k), 0);
  level.Buckets.resize(static_cast<std::size_t>(k));
  std::uint8_t* types = level.Types.data();
  std::int32_t* counts = level.Counts.data();
  std::int32_t* buckets = level.Buckets.data();

  types[n - 1] = kL;
  for (std::int32_t i = n - 2; i >= 0; --i)
    types[i] = (text[i] < text[i + 1] || (text[i] == text[i + 1] && types[i + 1] == kS)) ? kS : kL;
  for (std::int32_t i = 0; i < n; ++i) ++counts[text[i]];
  auto isLMS = [types](std::int32_t i) { return i > 0 && types[i] == kS && types[i - 1] == kL; };

  // Stage 1: sort the LMS substrings by inducing from their bucket ends.
  std::fill(sa, sa + n, -1);
  BucketEnds(counts, buckets, k);
  for (std::int32_t i = 1; i < n; ++i)
    if (isLMS(i)) sa[--buckets[text[i]]] = i;
  Induce(text, types, sa, n, k, counts, buckets);

  // Gather the sorted LMS positions at the front and name the substrings;
  // equal substrings share a name. At most n / 2 of them exist, so names
  // fit behind them indexed by position / 2.
  std::int32_t n1 = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (isLMS(sa[i])) sa[n1++] = sa[i];
  std::fill(sa + n1, sa + n, -1);
  std::int32_t name = 0;
  std::int32_t prev = -1;
  for (std::int32_t i = 0; i < n1; ++i) {
    const std::int32_t pos = sa[i];
    bool differs = false;
    for (std::int32_t d = 0;; ++d) {
      if (prev < 0 || pos + d == n || prev + d == n || text[pos + d] != text[prev + d] ||
          types[pos + d] != types[prev + d]) {
        differs = true;
        break;
      }
      if (d > 0 && (isLMS(pos + d) || isLMS(prev + d))) break;
    }
    if (differs) {
      ++name;
      prev = pos;
    }
    sa[n1 + pos / 2] = name - 1;
  }
  for (std::int32_t i = n - 1, j = n - 1; i >= n1; --i)
    if (sa[i] >= 0) sa[j--] = sa[i];

  // Stage 2: order the LMS suffixes, recursing while names repeat.
  std::int32_t* reduced = sa + n - n1;
  if (name < n1) {
    InducedSort<std::int32_t>(reduced, sa, n1, name, depth + 1);
  } else {
    for (std::int32_t i = 0; i < n1; ++i) sa[reduced[i]] = i;
  }

  // Stage 3: put the LMS suffixes in their final order at the bucket ends
  // and induce everything else from them.
  // The recursion may have grown the list of levels; the buffers of this
  // level did not move, but the reference to it may have.
  Level& again = Levels[depth];
  types = again.Types.data();
  counts = again.Counts.data();
  buckets = again.Buckets.data();
  for (std::int32_t i = 1, j = 0; i < n; ++i)
    if (types[i] == kS && types[i - 1] == kL) reduced[j++] = i;
  for (std::int32_t i = 0; i < n1; ++i) sa[i] = reduced[sa[i]];
  std::fill(sa + n1, sa + n, -1);
  BucketEnds(counts, buckets, k);
  for (std::int32_t i = n1 - 1; i >= 0; --i) {
    const std::int32_t j = sa[i];
    sa[i] = -1;
    sa[--buckets[text[j]]] = j;
  }
  Induce(text, types, sa, n, k, counts, buckets);
}

void TFastSorter::SortSuffixes(const std::uint8_t* data, std::int32_t* sa, std::int32_t n) {
  if (n < 0) n = 0;
  sa[0] = n; // the empty suffix is the smallest
  InducedSort<std::uint8_t>(data + 1, sa + 1, n, 256, 0);
}
