#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A tiny HTTP server on 127.0.0.1 (a free port) in its own thread, so the
// program's blocking reads can reach it. Each request gets the body that
// `reply` returns for its path; requests are recorded.
class FakeHttpServer {
public:
    using Reply = std::function<QByteArray(const QString& path)>;
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray headers;  // extra header lines, each ending in CR LF
    };
    using Responder = std::function<Response(const QString& path)>;
    // Serves an accepted connection as it likes, and closes it; `stopping`
    // turns true when the server is going.
    using Connection = std::function<void(int client, const std::atomic<bool>& stopping)>;
    explicit FakeHttpServer(Reply reply);
    explicit FakeHttpServer(Responder respond);
    explicit FakeHttpServer(Connection connection);
    ~FakeHttpServer();
    int port() const { return port_; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    QStringList requests();

private:
    FakeHttpServer(Responder respond, Connection connection);
    void serve();
    Responder respond_;
    Connection connection_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    QStringList requests_;
    std::thread thread_;
};
