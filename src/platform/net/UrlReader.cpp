#include "UrlReader.h"

#include "CodePage.h"
#include "RuntimeError.h"

#include <QUrl>
#include <curl/curl.h>

namespace {
struct Reply {
    QByteArray body;
    qsizetype maxBytes;
    bool tooLong = false;
};

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* reply = static_cast<Reply*>(target);
    if (reply->maxBytes >= 0 && reply->body.size() + qsizetype(size * count) > reply->maxBytes) {
        reply->tooLong = true;
        return 0;  // ends the transfer
    }
    reply->body.append(data, qsizetype(size * count));
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// One easy handle, cleaned up on every path out.
class CurlHandle {
public:
    CurlHandle() {
        static CurlGlobal global;
        handle_ = curl_easy_init();
        if (!handle_) throw RuntimeError(Err::UrlRead, QStringLiteral("Cannot start the Internet transfer"));
    }
    ~CurlHandle() { curl_easy_cleanup(handle_); }
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;
    CURL* get() const { return handle_; }

private:
    CURL* handle_;
};
}  // namespace

namespace UrlReader {

QByteArray readBytes(const QString& url, int timeoutSeconds, qsizetype maxBytes) {
    CurlHandle handle;
    CURL* curl = handle.get();
    Reply reply{{}, maxBytes};
    const QByteArray u = QUrl(url, QUrl::TolerantMode).toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    if (reply.tooLong)
        throw RuntimeError(Err::UrlRead, QStringLiteral("The reply is longer than %1 bytes").arg(maxBytes));
    if (rc != CURLE_OK)
        throw RuntimeError(Err::UrlRead, QString::fromUtf8(curl_easy_strerror(rc)));
    return reply.body;
}

QString readText(const QString& url, int timeoutSeconds) {
    return CodePage::toUnicode(readBytes(url, timeoutSeconds));
}

}  // namespace UrlReader
