#pragma once
// Fetching one file from a web address into a local file, waiting for it
// while the event loop runs (the caller keeps its window from starting a
// second fetch meanwhile). Only http and https addresses are fetched.
// Tests install a downloader that answers from memory.
#include <QString>
#include <QUrl>
#include <filesystem>

struct WDownloadResult {
  // The whole body arrived with a success status and is in the file.
  bool Ok = false;
  // The server's status (404 for not found); 0 when none came.
  int HttpStatus = 0;
  // Why it failed, for a status line; empty when Ok.
  QString Error;
  // The file could not be written (Error then says why, in the system's
  // words).
  bool WriteFailed = false;
};

class WUrlDownloader {
public:
  virtual ~WUrlDownloader() = default;
  // Replaces the file's content with the body at the address. The file may
  // hold a partial body after a failure; callers download into a temporary
  // file and keep it only when the result is Ok.
  virtual WDownloadResult Download(const QUrl& url, const std::filesystem::path& file);
};

// The downloader in force; never null (the network one until another is
// installed).
WUrlDownloader& Downloader();
// Installs a downloader (not owned); null restores the network one.
void SetDownloader(WUrlDownloader* downloader);
