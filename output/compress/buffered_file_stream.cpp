/*
 * Provides byte and block access to a file through a single buffer shared by reading and writing.
 * BufferStart is the file offset of the buffer's first byte, BufferPos the place reached inside
 * it, ValidBytes the filled length, and FilePos the descriptor's own position. NeedRefill marks an
 * empty buffer that the next read fills or the next write starts afresh. Written bytes reach the
 * file when the buffer is flushed: when it is full, on a seek or on Close.
 */
#include "output/compress/buffered_file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fd_io.h"

TBufferedFileStream::TBufferedFileStream(const std::string& fileName, int bufferSize,
                                         TStreamMode mode)
    : BufferSize(bufferSize > 0 ? bufferSize : 1), Writable(mode != TStreamMode::OpenRead),
      FileName(fileName) {
  int flags = O_RDONLY;
  if (mode == TStreamMode::Create) flags = O_RDWR | O_CREAT | O_TRUNC;
  if (mode == TStreamMode::OpenReadWrite) flags = O_RDWR;
  Handle = mode == TStreamMode::OpenRead ? OpenRegularFileForReading(fileName)
                                         : ::open(fileName.c_str(), flags | O_CLOEXEC, 0644);
  if (Handle < 0) {
    if (mode == TStreamMode::Create) throw EStreamError("Cannot create file \"" + fileName + "\"");
    throw EStreamError("Cannot open file \"" + fileName + "\"");
  }
  Buffer.resize(static_cast<std::size_t>(BufferSize));
  // Leaves the buffer empty with NeedRefill set, so the first read or write starts at the file's
  // position.
  FlushBuffer();
}

TBufferedFileStream::~TBufferedFileStream() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; callers that care call Close themselves.
  }
  if (Handle >= 0) ::close(Handle);
}

// A second call returns at once, because both the normal and the failing path set Handle to -1.
void TBufferedFileStream::Close() {
  if (Handle < 0) return;
  try {
    // Runs before the flush so that bytes it adds, such as the last partial byte of a TBitFile,
    // are still written.
    BeforeClose();
    FlushBuffer();
  } catch (...) {
    ::close(Handle);
    // Marking the file closed before rethrowing keeps the destructor from closing the same
    // descriptor number again, which might by then belong to another file.
    Handle = -1;
    throw;
  }
  const int rc = ::close(Handle);
  Handle = -1;
  // The system may report a delayed write error only at close, so the result matters for a
  // writable file; after pure reading there is no data to lose.
  if (rc != 0 && Writable) throw EStreamWriteError(errno);
}

bool TBufferedFileStream::Refill() {
  // Taken before the read moves FilePos. If 1000 bytes are read at offset 0, BufferStart stays 0
  // and FilePos becomes 1000.
  BufferStart = FilePos;
  ssize_t got;
  do {
    got = ::read(Handle, Buffer.data(), static_cast<std::size_t>(BufferSize));
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw EStreamError("Stream read error");
  ValidBytes = static_cast<int>(got);
  FilePos += got;
  BufferPos = 0;
  NeedRefill = false;
  return ValidBytes > 0;
}

int TBufferedFileStream::ReadByte(std::uint8_t& byte) {
  if (Handle >= 0) {
    if (NeedRefill || BufferPos >= ValidBytes) {
      // A short refill means the file ended inside that buffer.
      if (!NeedRefill && ValidBytes < BufferSize) {
        byte = 0;
        return 0;
      }
      if (!Refill()) {
        byte = 0;
        return 0;
      }
    }
    byte = Buffer[static_cast<std::size_t>(BufferPos++)];
    return 1;
  }
  byte = 0;
  return 0;
}

void TBufferedFileStream::WriteByte(std::uint8_t byte) {
  if (Handle < 0 || !Writable) throw EStreamError("Stream write error");
  // Flushing a full buffer also sets NeedRefill, so the next test restarts the buffer behind the
  // bytes just written.
  if (BufferPos >= BufferSize) FlushBuffer();
  if (NeedRefill) {
    // A write starts a fresh buffer at the file's position.
    NeedRefill = false;
    BufferStart = FilePos;
    ValidBytes = 0;
    BufferPos = 0;
  }
  Buffer[static_cast<std::size_t>(BufferPos++)] = byte;
  // Overwriting bytes that were read in leaves ValidBytes alone, so the flush also puts back the
  // unchanged bytes after them.
  if (BufferPos > ValidBytes) ValidBytes = BufferPos;
  Dirty = true;
}

// Both block operations give what count calls of ReadByte or WriteByte
// would (zeros past the end when reading), copying whole buffer runs.
int TBufferedFileStream::ReadByteBlock(std::uint8_t* buffer, int count) {
  int done = 0;
  while (done < count) {
    if (!NeedRefill && BufferPos < ValidBytes) {
      const int run = std::min(count - done, ValidBytes - BufferPos);
      std::memcpy(buffer + done, Buffer.data() + BufferPos, static_cast<std::size_t>(run));
      BufferPos += run;
      done += run;
    } else {
      // The slow path takes one byte: ReadByte refills the buffer, and the next round copies the
      // rest of the run. At the end of the file it supplies a zero each time.
      ReadByte(buffer[done++]);
    }
  }
  // The result is count even if the file ended early, so it does not reveal a short read.
  return count;
}

int TBufferedFileStream::WriteByteBlock(const std::uint8_t* buffer, int count) {
  int done = 0;
  while (done < count) {
    if (!NeedRefill && BufferPos < BufferSize && Writable && Handle >= 0) {
      const int run = std::min(count - done, BufferSize - BufferPos);
      std::memcpy(Buffer.data() + BufferPos, buffer + done, static_cast<std::size_t>(run));
      BufferPos += run;
      if (BufferPos > ValidBytes) ValidBytes = BufferPos;
      Dirty = true;
      done += run;
    } else {
      // WriteByte flushes a full buffer or starts a fresh one, and throws if the file is closed or
      // read-only.
      WriteByte(buffer[done++]);
    }
  }
  return count;
}

// One write may take only part of the data, so the loop goes on from where it stopped. A write
// that takes nothing is reported as a full disk instead of looping forever.
void TBufferedFileStream::WriteOut(const std::uint8_t* data, std::size_t count) {
  while (count > 0) {
    const ssize_t put = ::write(Handle, data, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw EStreamWriteError(put < 0 ? errno : ENOSPC);
    data += put;
    count -= static_cast<std::size_t>(put);
  }
}

void TBufferedFileStream::FlushBuffer() {
  if (Dirty && Handle >= 0) {
    // Cleared before writing, so that after a failure a later Close does not write the same buffer
    // again.
    Dirty = false;
    // A buffer that was filled by reading lies before the file's position:
    // its bytes go back where they came from.
    if (FilePos != BufferStart) {
      if (::lseek(Handle, static_cast<off_t>(BufferStart), SEEK_SET) < 0)
        throw EStreamError("Stream write error");
      FilePos = BufferStart;
    }
    WriteOut(Buffer.data(), static_cast<std::size_t>(ValidBytes));
    FilePos = BufferStart + ValidBytes;
  }
  Dirty = false;
  ValidBytes = 0;
  BufferPos = 0;
  BufferStart = FilePos;
  NeedRefill = true;
}

std::int64_t TBufferedFileStream::GetBufferedPosition() const {
  if (!NeedRefill) return BufferStart + BufferPos;
  return FilePos;
}

std::int64_t TBufferedFileStream::SmartSeek(std::int64_t offset, int origin) {
  // Any origin other than 0 counts from the current position. The target is worked out before
  // FlushBuffer, which discards BufferPos.
  std::int64_t target = origin == 0 ? offset : GetBufferedPosition() + offset;
  if (target < 0 || Handle < 0) throw ESeekError("SmartSeek General error");
  if (Writable) {
    // Pending bytes must be written at their old place before the descriptor moves.
    FlushBuffer();
  } else if (!NeedRefill && target > BufferStart && target < BufferStart + ValidBytes) {
    // Only the place in the buffer changes, without a system call: with BufferStart 65536 and 1000
    // valid bytes, target 65600 gives BufferPos 64. FilePos stays behind the buffer, where the
    // next refill continues.
    BufferPos = static_cast<int>(target - BufferStart);
    return target;
  }
  const off_t got = ::lseek(Handle, static_cast<off_t>(target), SEEK_SET);
  if (got < 0) throw ESeekError("SmartSeek General error");
  FilePos = got;
  ValidBytes = 0;
  BufferPos = 0;
  BufferStart = FilePos;
  NeedRefill = true;
  return FilePos;
}
