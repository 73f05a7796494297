/*
 * Elements stay in their slots while the links join them from Head to Tail; Push scans for the
 * first slot whose link is 0 and appends to both arrays only when there is none.
 */
#include "output/reports/int_fifo.h"

WIntFIFO::WIntFIFO() = default;

void WIntFIFO::Push(std::int32_t value) {
  std::int32_t slot = 0;
  for (std::int32_t i = 1; i <= Links.Count(); ++i)
    if (Links.GetInt(i) == 0) {
      slot = i;
      break;
    }
  if (slot > 0) {
    Values.SetInt(slot, value);
    Links.SetInt(slot, EndLink);
  } else {
    slot = Values.AppendInt(value);
    Links.AppendInt(EndLink);
  }
  if (Tail > 0)
    Links.SetInt(Tail, slot);
  else
    Head = slot;
  Tail = slot;
  ++Elements;
}

bool WIntFIFO::Pop(std::int32_t& value) {
  if (Head == 0)
    return false;
  value = Values.GetInt(Head);
  const std::int32_t next = Links.GetInt(Head);
  // Done after the link was read, as 0 frees the slot.
  Links.SetInt(Head, 0);
  if (next == EndLink || next == 0) {
    Head = 0;
    Tail = 0;
  } else {
    Head = next;
  }
  --Elements;
  return true;
}

void WIntFIFO::Clear() {
  Elements = 0;
  Head = 0;
  Tail = 0;
}
