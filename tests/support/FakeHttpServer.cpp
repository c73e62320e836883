#include "FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A plain Reply becomes a Responder that always answers status 200 with no extra headers.
FakeHttpServer::FakeHttpServer(Reply reply)
    : FakeHttpServer(Responder([reply = std::move(reply)](const QString& path) { return Response{200, reply(path), {}}; })) {}

FakeHttpServer::FakeHttpServer(Responder respond) : FakeHttpServer(std::move(respond), Connection()) {}

FakeHttpServer::FakeHttpServer(Connection connection) : FakeHttpServer(Responder(), std::move(connection)) {}

// Only one of the two callbacks is set by the public constructors, and serve() checks connection_
// first.
FakeHttpServer::FakeHttpServer(Responder respond, Connection connection)
    : respond_(std::move(respond)), connection_(std::move(connection)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The thread starts last because serve() reads listener_ and the callbacks.
    thread_ = std::thread([this] { serve(); });
}

FakeHttpServer::~FakeHttpServer() {
    // The thread is joined before the listener closes, so serve() never polls or accepts on a
    // closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

QStringList FakeHttpServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can use it while the server thread goes on appending.
    return requests_;
}

void FakeHttpServer::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        if (connection_) {
            connection_(client, stop_);
            continue;
        }
        QByteArray request;
        char buf[4096];
        // Read the head (and a body, when it says how long it is).
        // Waits for bytes, but gives up when the server stops: a client may
        // connect and never send.
        auto receive = [&]() -> ssize_t {
            while (!stop_) {
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, 50) > 0) return ::recv(client, buf, sizeof buf, 0);
            }
            return -1;
        };
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = receive();
            if (n <= 0) break;
            request.append(buf, n);
        }
        const int headEnd = int(request.indexOf("\r\n\r\n"));
        const QByteArray head = request.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        // Body bytes so far are everything after the head and its 4-byte blank line; reading stops
        // at the stated length or when the client stops sending.
        while (request.size() - (headEnd + 4) < length) {
            const ssize_t n = receive();
            if (n <= 0) break;
            request.append(buf, n);
        }
        // The path is the second space-separated word of the request line, for example "/a" from
        // "GET /a HTTP/1.1"; a missing word gives an empty string.
        const QList<QByteArray> first = head.split('\n').value(0).split(' ');
        const QString path = QString::fromLatin1(first.value(1));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_ << QString::fromLatin1(request);
        }
        const Response reply = respond_(path);
        const QByteArray& body = reply.body;
        // Any status other than 200 gets the reason "Error". Extra headers are inserted as given
        // before the blank line. MSG_NOSIGNAL keeps a client that already hung up from raising
        // SIGPIPE.
        const QByteArray response = "HTTP/1.0 " + QByteArray::number(reply.status) +
                                    (reply.status == 200 ? " OK" : " Error") + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + reply.headers + "\r\n" + body;
        ::send(client, response.constData(), size_t(response.size()), MSG_NOSIGNAL);
        ::close(client);
    }
}
