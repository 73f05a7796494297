#pragma once
// A file read or written byte by byte through one buffer. The archive
// classes above it move single bits and bytes, so every file access goes
// through here in buffer-sized pieces.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"

// A seek that would land before the start of the file.
class ESeekError : public EQMError {
public:
  explicit ESeekError(const std::string& message) : EQMError(message) {}
};

// EStreamError (platform/errors.h): the file could not be opened or created,
// or a read or write failed.

// A write the system refused (a full disk), with its error number, so that
// a caller can tell where the bytes were going and why they did not land.
class EStreamWriteError : public EStreamError {
public:
  explicit EStreamWriteError(int error) : EStreamError("Stream write error"), Error(error) {}
  int Error;
};

enum class TStreamMode {
  OpenRead,      // an existing file, read only
  Create,        // a new (or emptied) file, written
  OpenReadWrite, // an existing file, read and written
};

class TBufferedFileStream {
public:
  TBufferedFileStream(const std::string& fileName, int bufferSize, TStreamMode mode);
  virtual ~TBufferedFileStream();
  TBufferedFileStream(const TBufferedFileStream&) = delete;
  TBufferedFileStream& operator=(const TBufferedFileStream&) = delete;

  // 1 and the next byte, or 0 and a zero byte at the end of the file.
  virtual int ReadByte(std::uint8_t& byte);
  virtual void WriteByte(std::uint8_t byte);
  int ReadByteBlock(std::uint8_t* buffer, int count);
  int WriteByteBlock(const std::uint8_t* buffer, int count);

  // Writes pending bytes and empties the buffer.
  void FlushBuffer();
  std::int64_t GetBufferedPosition() const;
  // origin 0: from the start of the file; 1: from the logical position.
  std::int64_t SmartSeek(std::int64_t offset, int origin);

  // Writes what is pending and closes the file; errors raise. The
  // destructor does the same quietly for a stream not closed this way.
  void Close();
  bool IsOpen() const { return Handle >= 0; }
  const std::string& GetFileName() const { return FileName; }
  bool IsWritable() const { return Writable; }

protected:
  // Hook for a derived stream to write what it holds before the buffer goes.
  virtual void BeforeClose() {}
  // The next byte when it is already in the buffer (what ReadByte would
  // give, without a call); false when ReadByte has to refill first.
  bool NextBufferedByte(std::uint8_t& byte) {
    if (NeedRefill || BufferPos >= ValidBytes) return false;
    byte = Buffer[static_cast<std::size_t>(BufferPos++)];
    return true;
  }

private:
  bool Refill();
  void WriteOut(const std::uint8_t* data, std::size_t count);

  int Handle = -1;
  int BufferSize;
  std::vector<std::uint8_t> Buffer;
  int ValidBytes = 0;          // bytes of the buffer holding file data
  int BufferPos = 0;           // read or write position inside the buffer
  std::int64_t BufferStart = 0;// file position of the buffer's first byte
  std::int64_t FilePos = 0;    // the file's own position
  bool Dirty = false;
  bool NeedRefill = true;
  bool Writable;
  std::string FileName;
};
