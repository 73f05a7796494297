#pragma once
// The steps of the record arrays' sort, for any sequence that can hold one
// element aside: the middle element as pivot, the same partition, insertion
// sort below kInsertionSpan, the smaller part first, and Pump() every
// kPumpInterval partition steps. Two sequences sorted with the same
// comparisons leave every element in the same place, equal ones included.
//
// A sequence (elements 1..count) gives:
//   Hold(i)           keeps a copy of element i aside (the pivot, or the
//                     element an insertion moves)
//   PutHeld(i)        element i becomes the copy
//   Move(to, from)    element `to` becomes element `from`
//   Swap(a, b)
//   CompareHeld(i)    the copy compared with element i (negative: before)
//   CompareToHeld(i)  element i compared with the copy
//   Pump()            lets the message loop run; false stops the sort
#include <cstdint>

template <class Sequence> class WRecordOrderSort {
public:
  static constexpr int kPumpInterval = 200;
  static constexpr std::int32_t kInsertionSpan = 10;

  explicit WRecordOrderSort(Sequence& sequence) : s_(sequence) {}

  // Sorts elements 1..count; false when Pump stopped it (the elements then
  // in no particular order).
  bool Run(std::int32_t count) {
    QuickSort(1, count);
    return !abandoned_;
  }

private:
  void QuickSort(std::int32_t lo, std::int32_t hi) {
    while (lo < hi) {
      if (abandoned_) return;
      if (++steps_ % kPumpInterval == 0 && !s_.Pump()) {
        abandoned_ = true;
        return;
      }
      if (hi - lo < kInsertionSpan) {
        InsertionSort(lo, hi);
        return;
      }
      const std::int32_t p = Partition(lo, hi);
      // Recursing on the smaller part keeps the depth logarithmic.
      if (p - lo <= hi - p) {
        QuickSort(lo, p - 1);
        lo = p + 1;
      } else {
        QuickSort(p + 1, hi);
        hi = p - 1;
      }
    }
  }

  std::int32_t Partition(std::int32_t lo, std::int32_t hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    s_.Hold(mid);
    s_.Swap(lo, mid);
    std::int32_t i = lo + 1;
    std::int32_t j = hi;
    for (;;) {
      while (i < j && s_.CompareHeld(i) > 0) ++i;
      while (i <= j && s_.CompareToHeld(j) > 0) --j;
      if (j <= i) break;
      s_.Swap(i, j);
      ++i;
      --j;
    }
    s_.Move(lo, j);
    s_.PutHeld(j);
    return j;
  }

  void InsertionSort(std::int32_t lo, std::int32_t hi) {
    for (std::int32_t k = lo + 1; k <= hi; ++k) {
      s_.Hold(k);
      std::int32_t m = k - 1;
      while (m >= lo && s_.CompareToHeld(m) > 0) {
        s_.Move(m + 1, m);
        --m;
      }
      s_.PutHeld(m + 1);
    }
  }

  Sequence& s_;
  std::int64_t steps_ = 0;
  bool abandoned_ = false;
};
