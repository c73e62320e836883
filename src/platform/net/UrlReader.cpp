/*
 * Fetches a URL's body with libcurl and follows redirects itself rather than letting curl do it.
 * readBytes calls readOnce once per hop. Each hop builds a Transfer, whose easy handle sits in its
 * own multi handle so that perform can poll and ask the caller's waiting callback between polls.
 * collect gathers the body into a Reply up to maxBytes. readOnce hands a 3xx target back through
 * location, so readBytes can count hops and refuse a target whose scheme, host or port differs
 * from the first address.
 */
#include "UrlReader.h"

#include "CodePage.h"
#include "RuntimeError.h"

#include <QDeadlineTimer>
#include <QUrl>
#include <curl/curl.h>

namespace {
struct Reply {
    QByteArray body;
    qsizetype maxBytes;
    bool tooLong = false;
};

// Returning fewer bytes than curl handed over ends the transfer with a write error; tooLong lets
// readOnce report the size limit instead. Example: maxBytes 1000, 900 kept, a 200-byte chunk gives
// 1100 > 1000, so nothing of it is appended.
size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* reply = static_cast<Reply*>(target);
    if (reply->body.size() + qsizetype(size * count) > reply->maxBytes) {
        reply->tooLong = true;
        return 0;  // ends the transfer
    }
    reply->body.append(data, qsizetype(size * count));
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// One easy handle in a multi handle of its own, cleaned up on every path out.
class Transfer {
public:
    Transfer() {
        // The function-local static runs curl's global init once, on the first transfer.
        static CurlGlobal global;
        easy_ = curl_easy_init();
        multi_ = curl_multi_init();
        if (!easy_ || !multi_) {
            cleanup();
            throw RuntimeError(Err::UrlRead, QStringLiteral("Cannot start the Internet transfer"));
        }
    }
    ~Transfer() { cleanup(); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    CURL* easy() const { return easy_; }

    // Runs the transfer, calling `waiting` between polls; the transfer's result.
    CURLcode perform(const UrlReader::Waiting& waiting) {
        curl_multi_add_handle(multi_, easy_);
        added_ = true;
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi_, &running) != CURLM_OK) return CURLE_FAILED_INIT;
            if (running == 0) break;
            // With a waiting callback the poll waits at most 30 ms, so a stop is noticed soon;
            // without one it waits up to a second for activity.
            curl_multi_poll(multi_, nullptr, 0, waiting ? 30 : 1000, nullptr);
            // Throwing leaves the handles to the destructor, which takes the easy handle out of
            // the multi handle before freeing both.
            if (waiting && !waiting()) throw RuntimeError(Err::Cancelled, QStringLiteral("The transfer was stopped"));
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
            if (msg->msg == CURLMSG_DONE) return msg->data.result;
        return CURLE_FAILED_INIT;
    }

private:
    void cleanup() {
        if (added_) curl_multi_remove_handle(multi_, easy_);
        if (easy_) curl_easy_cleanup(easy_);
        if (multi_) curl_multi_cleanup(multi_);
    }
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    bool added_ = false;
};

int portOf(const QUrl& url) {
    // An address with no port is compared at its scheme's default: 443 for https, 80 otherwise.
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// The scheme, the host and the port of the address first asked.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

// One request without following redirects; `location` gets a redirect's target.
QByteArray readOnce(const QUrl& url, const QDeadlineTimer& deadline, qsizetype maxBytes,
                    const UrlReader::Waiting& waiting, QString& location) {
    Transfer transfer;
    CURL* curl = transfer.easy();
    Reply reply{{}, maxBytes};
    const QByteArray u = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    // Each hop gets only what is left of the shared deadline, and at least 1 ms, because a curl
    // time-out of 0 would mean no limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(qMax<qint64>(1, deadline.remainingTime())));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Statuses of 400 and above fail the transfer, so their body is never returned.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    const CURLcode rc = transfer.perform(waiting);
    // Checked before rc, because an over-long reply also ends in a write error and the size limit
    // is the reason to give.
    if (reply.tooLong)
        throw RuntimeError(Err::UrlRead, QStringLiteral("The reply is longer than %1 bytes").arg(maxBytes));
    if (rc != CURLE_OK) throw RuntimeError(Err::UrlRead, QString::fromUtf8(curl_easy_strerror(rc)));
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* target = nullptr;
    location.clear();
    // No follow option is set, so a 3xx reply ends here, and the target curl worked out goes back
    // through location.
    if (status >= 300 && status < 400) {
        // A redirect that names no place to go has no content either.
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || !target || !*target)
            throw RuntimeError(Err::UrlRead, QStringLiteral("The server answered %1 without saying where to go").arg(status));
        location = QString::fromUtf8(target);
    }
    return reply.body;
}
}  // namespace

namespace UrlReader {

QByteArray readBytes(const QString& url, int timeoutSeconds, qsizetype maxBytes, const Waiting& waiting) {
    // One time-out for the request and its redirects together.
    const QDeadlineTimer deadline(qint64(timeoutSeconds) * 1000);
    const QUrl first(url, QUrl::TolerantMode);
    QUrl current = first;
    for (int hop = 0;; ++hop) {
        QString location;
        QByteArray body = readOnce(current, deadline, maxBytes, waiting, location);
        if (location.isEmpty()) return body;
        const QUrl next(location, QUrl::TolerantMode);
        // The check comes after the fetch, so with MaxRedirects N the first address and N
        // redirects are read, and redirect N+1 raises.
        if (hop >= MaxRedirects)
            throw RuntimeError(Err::UrlRead, QStringLiteral("Too many redirects"));
        // Each target is compared with the first address, not with the hop before it.
        if (!sameOrigin(first, next))
            throw RuntimeError(Err::UrlRead, QStringLiteral("Redirected away from %1 to %2")
                                                 .arg(first.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString(),
                                                      next.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString()));
        current = next;
    }
}

QString readText(const QString& url, int timeoutSeconds, qsizetype maxBytes) {
    return CodePage::toUnicode(readBytes(url, timeoutSeconds, maxBytes));
}

}  // namespace UrlReader
