#include "seviewer/struc_ari_decoder.h"

#include <cstring>

namespace {
constexpr std::uint32_t kHalf = 0x8000;
constexpr std::uint32_t kQuarter = 0x4000;
constexpr std::uint32_t kThreeQuarters = 0xC000;
// Enough that another block's walk usually ends before this block's
// decoding does (a block codes about one symbol per four bytes, often
// fewer), few enough that the walk's reads stay spread between symbols.
constexpr std::int32_t kWalkStepsPerSymbol = 4;

} // namespace

// The decoding steps of the general decoder, a bit at a time through its
// virtual input. The archive's block decoder below takes the same steps
// with fewer branches, and is checked against this one.
template <class Bits>
struct TDecodeCore {
  TStrucAriDecoder& D;
  Bits& In;

  // Decodes one index of the model and gives its symbol.
  int DecodeIndex(TGroupAriModel& model) {
    std::uint32_t low = D.Low;
    std::uint32_t high = D.High;
    std::uint32_t value = D.Value;
    const std::uint32_t range = high - low + 1;
    const std::uint32_t total = model.Total();
    // The target is ((value - low + 1) x total - 1) div range. Value stays
    // inside low..high whatever the bits are, so the target is below the
    // total and some index always matches.
    const int x = model.FindIndex((value - low + 1) * total - 1, range);
    // The last index carries a frequency but no symbol: the compressor never
    // codes it.
    if (x > model.SymbolCount()) throw EArchiveDamaged();
    high = low + TAriDivider::Divide(range * model.Cum(x - 1), total) - 1;
    low = low + TAriDivider::Divide(range * model.Cum(x), total);
    for (;;) {
      // Leading bits that low and high share leave the coder together: k
      // steps of "below half" or "above half" at once.
      const std::uint32_t same = (low ^ high) & 0xFFFF;
      if (same < kHalf) {
        const int k = __builtin_clz(same | 1) - 16;
        low = (low << k) & 0xFFFF;
        high = ((high << k) | ((1u << k) - 1)) & 0xFFFF;
        value = ((value << k) | In.ReadBits(k)) & 0xFFFF;
        continue;
      }
      if (low >= kQuarter && high < kThreeQuarters) {
        low = 2 * (low - kQuarter);
        high = 2 * (high - kQuarter) + 1;
        value = 2 * (value - kQuarter) + static_cast<std::uint32_t>(In.ReadBit());
        continue;
      }
      break;
    }
    D.Low = low;
    D.High = high;
    D.Value = value;
    // The symbol is taken before the update, which may move it to a lower index.
    const int symbol = model.SymbolOf(x);
    model.UpdateModel(x);
    return symbol;
  }

  int DecodeSymbol() {
    const int group = DecodeIndex(D.Model.Head);
    if (group <= 1) return group;
    return DecodeIndex(D.Model.Groups[group]);
  }

  void Start() {
    D.Model.Reset();
    D.Value = In.ReadBits(16);
    D.Low = 0;
    D.High = 0xFFFF;
  }

  // Decodes one block; put(value) stores a non-zero move-to-front value and
  // zeros(run) a run of zeros. Raises when the block outgrows maxCount.
  template <class Put, class Zeros>
  std::int32_t Decode(std::int32_t maxCount, Put put, Zeros zeros) {
    Start();
    std::int32_t count = 0;
    int s = DecodeSymbol();
    while (s != THeadAriModel::EndOfBlock) {
      if (s > 1) {
        if (count >= maxCount) throw EArchiveDamaged();
        put(count, static_cast<std::uint8_t>(s - 1));
        ++count;
        s = DecodeSymbol();
        continue;
      }
      // A zero run in bijective base 2; it may not run past the block's room.
      std::int64_t run = 0;
      std::int64_t weight = 1;
      const std::int64_t room = maxCount - count;
      do {
        run += s == 0 ? weight : 2 * weight;
        if (run > room) throw EArchiveDamaged();
        weight *= 2;
        s = DecodeSymbol();
      } while (s == 0 || s == 1);
      zeros(count, static_cast<std::int32_t>(run));
      count += static_cast<std::int32_t>(run);
    }
    return count;
  }
};

// The archive's decoding loop, the same steps as TDecodeCore but with the
// coder's state and a bit buffer held in locals for the whole block, so
// that they stay in registers: the archive is asked for a byte only when
// the first of its bits is needed, which keeps its read limit and overrun
// check exactly where the bit-by-bit reader has them.
struct TBlockDecodeCore {
  TBitFile& File;
  THeadAriModel& Model;
  // Another block's walk, a few steps after each symbol (a copy, so that
  // it too stays in registers).
  TInverseWalk Walk;
  std::uint32_t Low = 0;
  std::uint32_t High = 0xFFFF;
  std::uint32_t Value = 0;
  std::uint64_t Pending = 0; // the low Held bits, the next one highest
  int Held = 0;

  // The next count (0..16) bits.
  std::uint32_t Take(int count) {
    while (Held < count) {
      Pending = (Pending << 8) | File.ReadLimitedByte();
      Held += 8;
    }
    Held -= count;
    return static_cast<std::uint32_t>(Pending >> Held) & ((1u << count) - 1);
  }

  // Small is whether the model is one of the small ones (see IsSmall).
  template <bool Small>
  int DecodeIndex(TGroupAriModel& model) {
    std::uint32_t low = Low;
    std::uint32_t high = High;
    const std::uint32_t range = high - low + 1;
    const std::uint32_t total = model.Total();
    const std::uint32_t target = (Value - low + 1) * total - 1;
    const int x = Small ? model.FindIndexSmall(target, range) : model.FindIndex(target, range);
    if (x > model.SymbolCount()) throw EArchiveDamaged();
    high = low + TAriDivider::Divide(range * model.Cum(x - 1), total) - 1;
    low = low + TAriDivider::Divide(range * model.Cum(x), total);
    // Leading bits that low and high share leave the coder together (k1
    // "below half" or "above half" steps), then the middle-half steps: they
    // go on while low's bits after the first differing one are ones and
    // high's zeros, and each drops that bit and shifts. Both counts come
    // from low and high as they are; the top bit after a middle-half step
    // is the complement of the bit that moved up into it. Only low = high
    // (all bits shared) needs a second round of the first kind.
    int shift = 0;
    std::uint32_t flip = 0;
    for (;;) {
      const std::uint32_t differ = (low ^ high) & 0xFFFF;
      if (differ == 0) {
        low = (low << 15) & 0xFFFF;
        high = ((high << 15) | 0x7FFF) & 0xFFFF;
        shift += 15;
        continue;
      }
      const int top = 31 - __builtin_clz(differ); // the first differing bit
      const int k1 = 15 - top;
      // The bits below the first differing one, at the top of a word.
      const std::uint32_t below = (low & ~high) << ((32 - top) & 31);
      const int k3 = __builtin_clz(~(top == 0 ? 0u : below));
      const int k = k1 + k3;
      flip = k3 > 0 ? kHalf : 0;
      low = ((low << k) & 0xFFFF) ^ flip;
      high = (((high << k) | ((1u << k) - 1)) & 0xFFFF) ^ flip;
      shift += k;
      break;
    }
    Value = (((Value << shift) | Take(shift)) & 0xFFFF) ^ flip;
    Low = low;
    High = high;
    const int symbol = model.SymbolOf(x);
    if (Small) {
      model.UpdateModelSmall(x);
    } else {
      model.UpdateModel(x);
    }
    return symbol;
  }

  int DecodeSymbol() {
    const int group = DecodeIndex<true>(Model.Head);
    if (group <= 1) return group;
    TGroupAriModel& inner = Model.Groups[group];
    return inner.IsSmall() ? DecodeIndex<true>(inner) : DecodeIndex<false>(inner);
  }

  template <class Put, class Zeros>
  std::int32_t Decode(std::int32_t maxCount, Put put, Zeros zeros) {
    Model.Reset();
    Value = Take(16);
    std::int32_t count = 0;
    int s = DecodeSymbol();
    while (s != THeadAriModel::EndOfBlock) {
      if (s > 1) {
        if (count >= maxCount) throw EArchiveDamaged();
        put(count, static_cast<std::uint8_t>(s - 1));
        ++count;
        Walk.Step(kWalkStepsPerSymbol);
        s = DecodeSymbol();
        continue;
      }
      std::int64_t run = 0;
      std::int64_t weight = 1;
      const std::int64_t room = maxCount - count;
      do {
        run += s == 0 ? weight : 2 * weight;
        if (run > room) throw EArchiveDamaged();
        weight *= 2;
        Walk.Step(kWalkStepsPerSymbol);
        s = DecodeSymbol();
      } while (s == 0 || s == 1);
      zeros(count, static_cast<std::int32_t>(run));
      count += static_cast<std::int32_t>(run);
    }
    return count;
  }
};

// Bits through the decoder's own virtual input.
struct TDecoderBits {
  TStrucAriDecoder& D;
  int ReadBit() { return D.InputBit(); }
  std::uint32_t ReadBits(int k) { return D.InputBits(k); }
};

void TStrucAriDecoder::StartDecoding() {
  TDecoderBits bits{*this};
  TDecodeCore<TDecoderBits>{*this, bits}.Start();
}

int TStrucAriDecoder::DecodeSymbol() {
  TDecoderBits bits{*this};
  return TDecodeCore<TDecoderBits>{*this, bits}.DecodeSymbol();
}

std::int32_t TStrucAriDecoder::DecodeValues(std::uint8_t* values, std::int32_t maxCount) {
  TDecoderBits bits{*this};
  return TDecodeCore<TDecoderBits>{*this, bits}.Decode(
      maxCount, [values](std::int32_t at, std::uint8_t v) { values[at + 1] = v; },
      [values](std::int32_t at, std::int32_t run) {
        std::memset(values + at + 1, 0, static_cast<std::size_t>(run));
      });
}

std::int32_t TFileStrucAriDecoder::DecodeBlock(std::uint8_t* values, std::int32_t maxCount) {
  Archive.ResetBitBuffer();
  TBlockDecodeCore core{Archive, Model, TInverseWalk{}};
  const std::int32_t count = core.Decode(
      maxCount, [values](std::int32_t at, std::uint8_t v) { values[at + 1] = v; },
      [values](std::int32_t at, std::int32_t run) {
        std::memset(values + at + 1, 0, static_cast<std::size_t>(run));
      });
  Archive.ResetBitBuffer();
  return count;
}

std::int32_t TFileStrucAriDecoder::DecodeBlockBytes(std::uint8_t* column, std::int32_t maxCount,
                                                    TMTFDecoder& mtf, std::int32_t* counts,
                                                    TInverseWalk* walk) {
  Archive.ResetBitBuffer();
  TBlockDecodeCore core{Archive, Model, walk ? *walk : TInverseWalk{}};
  const std::int32_t count = core.Decode(
      maxCount,
      [&](std::int32_t at, std::uint8_t v) {
        const std::uint8_t c = mtf.MTFDecode(v);
        column[at + 1] = c;
        ++counts[c + 1];
      },
      [&](std::int32_t at, std::int32_t run) {
        const std::uint8_t c = mtf.MTFDecode(0);
        std::memset(column + at + 1, c, static_cast<std::size_t>(run));
        counts[c + 1] += run;
      });
  Archive.ResetBitBuffer();
  if (walk) *walk = core.Walk;
  return count;
}
