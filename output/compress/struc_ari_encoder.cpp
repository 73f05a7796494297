/*
 * Arithmetic-codes one block of move-to-front values into the archive's bits. EncodeValues turns
 * values into symbols, EncodeSymbol codes each in one or two steps, and EncodeIndex narrows the
 * interval Low..High and sends out bits once they are settled. The models are updated after each
 * step, so a decoder must repeat the same updates in the same order.
 */
#include "output/compress/struc_ari_encoder.h"

namespace {
constexpr std::uint32_t kHalf = 0x8000;
constexpr std::uint32_t kQuarter = 0x4000;
constexpr std::uint32_t kThreeQuarters = 0xC000;
} // namespace

void TStrucAriEncoder::StartEncoding() {
  Low = 0;
  High = 0xFFFF;
  PendingBits = 0;
  Model.Reset();
}

void TStrucAriEncoder::BitPlusPending(int bit) {
  OutputBit(bit);
  // Held-back bits are the opposite of the bit that settles them: with 3 pending, a 1 goes out as
  // 1000.
  const std::uint32_t opposite = bit ? 0u : 0xFFFFFFFFu;
  while (PendingBits > 0) {
    const int chunk = PendingBits > 32 ? 32 : static_cast<int>(PendingBits);
    OutputBits(opposite, chunk);
    PendingBits -= static_cast<std::uint32_t>(chunk);
  }
}

void TStrucAriEncoder::EncodeIndex(TGroupAriModel& model, int index) {
  const std::uint32_t range = High - Low + 1;
  const std::uint32_t total = model.Total();
  // High comes first, since both bounds are worked out from the old Low.
  High = Low + TAriDivider::Divide(range * model.Cum(index - 1), total) - 1;
  Low = Low + TAriDivider::Divide(range * model.Cum(index), total);
  for (;;) {
    if (High < kHalf) {
      BitPlusPending(0);
    } else if (Low >= kHalf) {
      BitPlusPending(1);
      Low -= kHalf;
      High -= kHalf;
    } else if (Low >= kQuarter && High < kThreeQuarters) {
      // The interval straddles the middle, so the next bit is still open, but the one after it
      // must differ; it is counted until then.
      ++PendingBits;
      Low -= kQuarter;
      High -= kQuarter;
    } else {
      break;
    }
    Low = 2 * Low;
    High = 2 * High + 1;
  }
  model.UpdateModel(index);
}

void TStrucAriEncoder::EncodeSymbol(int symbol) {
  const int group = THeadAriModel::GroupOf(symbol);
  EncodeIndex(Model.Head, Model.Head.IndexOf(group));
  if (group > 1) {
    TGroupAriModel& inner = Model.Groups[group];
    EncodeIndex(inner, inner.IndexOf(symbol));
  }
}

void TStrucAriEncoder::EncodeValues(const std::uint8_t* values, std::int32_t n) {
  std::int32_t i = 1;
  while (i <= n) {
    if (values[i] != 0) {
      // Symbols 0 and 1 are run digits, so nonzero values move up by one: 255 becomes 256.
      EncodeSymbol(values[i] + 1);
      ++i;
      continue;
    }
    std::int32_t run = 0;
    while (i <= n && values[i] == 0) {
      ++run;
      ++i;
    }
    // run + 1 in binary without its top bit, lowest bit first.
    std::uint32_t digits = static_cast<std::uint32_t>(run) + 1;
    // A run of 5 gives 6, binary 110, sent as 0 then 1.
    while (digits > 1) {
      EncodeSymbol(static_cast<int>(digits & 1));
      digits >>= 1;
    }
  }
  EncodeSymbol(THeadAriModel::EndOfBlock);
}

void TStrucAriEncoder::FinishEncoding() {
  // The extra bit makes at least two, enough to name a quarter wholly inside the interval: 01 when
  // Low is below 0x4000, otherwise 10.
  ++PendingBits;
  BitPlusPending(Low < kQuarter ? 0 : 1);
}

void TFileStrucAriEncoder::EncodeBlock(const std::uint8_t* values, std::int32_t n) {
  Archive.ResetBitBuffer();
  StartEncoding();
  EncodeValues(values, n);
  FinishEncoding();
  Archive.FlushBits();
}
