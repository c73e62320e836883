#include "UrlReader.h"

#include "CodePage.h"
#include "RuntimeError.h"

#include <curl/curl.h>

namespace {
size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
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

QByteArray readBytes(const QString& url, int timeoutSeconds) {
    CurlHandle handle;
    CURL* curl = handle.get();
    QByteArray body;
    const QByteArray u = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK)
        throw RuntimeError(Err::UrlRead, QString::fromUtf8(curl_easy_strerror(rc)));
    return body;
}

QString readText(const QString& url, int timeoutSeconds) {
    return CodePage::toUnicode(readBytes(url, timeoutSeconds));
}

}  // namespace UrlReader
