// Files dropped from a file manager.
#include "DroppedFiles.h"

#include <QByteArray>
#include <QMimeData>
#include <QUrl>

std::vector<std::string> GetDroppedFiles(const QMimeData& drop) {
  std::vector<std::string> names;
  for (const QUrl& url : drop.urls()) {
    if (!url.isLocalFile())
      continue;
    // The URL's percent-encoding carries the name's exact bytes; decoding it
    // to text first would turn bytes that are not UTF-8 into U+FFFD.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString host = url.host();
    const bool remote = !host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
    names.push_back((remote ? "//" + host.toStdString() : std::string()) + path.toStdString());
  }
  return names;
}
