#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// Synchronous URL reads: the call returns when the whole reply is in, or
// throws RuntimeError (Err::UrlRead) on a failure or after `timeoutSeconds`.
// Characters a URL cannot carry as they stand (blanks) go percent-encoded.
// Every read is bounded: a reply longer than `maxBytes` is refused as soon as
// it passes that size. Redirects are followed a few times, and only to the
// scheme, host and port first asked; one without a Location is a failure
// that names its status.
namespace UrlReader {
constexpr qsizetype DefaultMaxBytes = 1024 * 1024;
constexpr int MaxRedirects = 3;

// Called every few tens of milliseconds while the reply is awaited; returning
// false abandons the read (RuntimeError, Err::UrlCancelled).
using Waiting = std::function<bool()>;

QByteArray readBytes(const QString& url, int timeoutSeconds = 60, qsizetype maxBytes = DefaultMaxBytes,
                     const Waiting& waiting = {});
// Bytes taken as Windows-1252.
QString readText(const QString& url, int timeoutSeconds = 60, qsizetype maxBytes = DefaultMaxBytes);
}  // namespace UrlReader
