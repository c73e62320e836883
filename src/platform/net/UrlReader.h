#pragma once
#include <QByteArray>
#include <QString>

// Synchronous URL reads: the call returns when the whole reply is in, or
// throws RuntimeError (Err::UrlRead) on a failure or after `timeoutSeconds`.
// Characters a URL cannot carry as they stand (blanks) go percent-encoded.
// A reply longer than `maxBytes` (when given) is refused.
namespace UrlReader {
QByteArray readBytes(const QString& url, int timeoutSeconds = 60, qsizetype maxBytes = -1);
QString readText(const QString& url, int timeoutSeconds = 60);  // bytes taken as Windows-1252
}  // namespace UrlReader
