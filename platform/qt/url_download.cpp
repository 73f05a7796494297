/*
 * Streams one http or https body into a file, running a local event loop so that the call returns
 * after the transfer has finished or been aborted. Chunks are written as they arrive, and the
 * outcome is settled once at the end from the network error, the status and the write flag, in
 * that order.
 */
#include "platform/qt/url_download.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

WUrlDownloader* g_installed = nullptr;

// A server that never answers must not hold the window for ever.
constexpr int kTimeoutMs = 60000;

} // namespace

WDownloadResult WUrlDownloader::Download(const QUrl& url, const std::filesystem::path& file) {
  WDownloadResult result;
  const QString scheme = url.scheme().toLower();
  // Refused before the file is opened, so a wrong address leaves the existing content untouched;
  // past this point the file is truncated.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    result.Error = QStringLiteral("Not a web address: ") + url.toString();
    return result;
  }
  QFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    result.Error = out.errorString();
    result.WriteFailed = true;
    return result;
  }
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  // Follows redirects, including http to https, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = manager.get(request);
  bool writeFailed = false;
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  // abort() makes the reply emit finished, which ends the loop below. Arriving data does not
  // restart the timer, so the limit covers the whole transfer.
  QObject::connect(&timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
  QObject::connect(reply, &QIODevice::readyRead, &loop, [&] {
    const QByteArray chunk = reply->readAll();
    // After a failed write, later chunks are still read but thrown away.
    if (!writeFailed && out.write(chunk) != chunk.size()) writeFailed = true;
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timeout.start(kTimeoutMs);
  // A reply that has already finished would not emit finished again to end the loop.
  if (!reply->isFinished()) loop.exec();
  const QByteArray rest = reply->readAll();
  if (!writeFailed && out.write(rest) != rest.size()) writeFailed = true;
  if (!out.flush()) writeFailed = true;
  out.close();
  result.HttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError) {
    result.Error = reply->errorString();
  } else if (result.HttpStatus < 200 || result.HttpStatus > 299) {
    result.Error = QStringLiteral("The server answered %1").arg(result.HttpStatus);
  } else if (writeFailed) {
    result.Error = out.errorString();
    result.WriteFailed = true;
  } else {
    result.Ok = true;
  }
  return result;
}

WUrlDownloader& Downloader() {
  static WUrlDownloader network;
  return g_installed ? *g_installed : network;
}

void SetDownloader(WUrlDownloader* downloader) { g_installed = downloader; }
