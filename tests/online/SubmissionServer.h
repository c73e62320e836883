/*
 * Runs a raw-socket exchange on loopback, built on FakeHttpServer's per-connection hook, so the
 * submission can be driven into chosen failures. Each accepted connection is peeked first. A
 * connection starting with "GET " is the connection check and gets a fixed "0" reply. Anything
 * else is handled by the Behaviour fixed at construction. Bytes taken from the submission go into
 * received_ under mutex_, because serve runs on the server's thread while tests read received()
 * from their own.
 */
#pragma once
#include "FakeHttpServer.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// An exchange on 127.0.0.1 that answers the connection check with "0" and
// treats the submission as told: it answers with a status (or with the
// bytes given), resets after a number of bytes, closes at once, or never
// reads.
class SubmissionServer {
public:
    enum class Behaviour { Answer, ResetAfter, CloseAtOnce, NeverRead };
    SubmissionServer(Behaviour behaviour, int statusOrBytes = 200, QByteArray answer = {})
        : behaviour_(behaviour),
          number_(statusOrBytes),
          answer_(std::move(answer)),
          server_(FakeHttpServer::Connection(
              [this](int client, const std::atomic<bool>& stopping) { serve(client, stopping); })) {}
    QString baseUrl() const { return server_.baseUrl(); }
    // What the submission's connection delivered before the server's answer.
    QByteArray received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    // Waits for bytes while the server runs; 0 at the peer's end, -1 when stopped.
    static ssize_t receive(int client, char* buf, size_t size, const std::atomic<bool>& stopping, int flags = 0) {
        while (!stopping) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return ::recv(client, buf, size, flags);
        }
        return -1;
    }
    static void reset(int client) {
        // Linger on with a zero timeout makes close() abort the connection with a reset instead of
        // an orderly close.
        const linger hard{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(client);
    }
    void serve(int client, const std::atomic<bool>& stopping) {
        char buf[65536];
        // MSG_PEEK looks at the first four bytes without consuming them, so a submission still
        // arrives whole for the behaviour below.
        if (receive(client, buf, 4, stopping, MSG_PEEK | MSG_WAITALL) == 4 && QByteArray(buf, 4) == "GET ") {
            QByteArray head;
            // The check's request head is read to its blank line before the reply goes out; an
            // ended or stopped read gives up early.
            while (!head.contains("\r\n\r\n")) {
                const ssize_t n = receive(client, buf, sizeof buf, stopping);
                if (n <= 0) break;
                head.append(buf, n);
            }
            static const char check[] = "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n0";
            ::send(client, check, sizeof check - 1, MSG_NOSIGNAL);
            ::close(client);
            return;
        }
        switch (behaviour_) {
        case Behaviour::CloseAtOnce:
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
            return;
        case Behaviour::NeverRead:
            while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::close(client);
            return;
        case Behaviour::ResetAfter: {
            qsizetype got = 0;
            // Each recv is capped at what remains, so the reset follows exactly number_ bytes, or
            // comes sooner if the client stops.
            while (got < number_) {
                const ssize_t n = receive(client, buf, size_t(qMin<qsizetype>(qsizetype(sizeof buf), number_ - got)), stopping);
                if (n <= 0) break;
                append(buf, n);
                got += n;
            }
            reset(client);
            return;
        }
        case Behaviour::Answer: {
            // The whole request: its head, then as many bytes as it says.
            QByteArray request;
            qsizetype want = -1;
            while (want < 0 || request.size() < want) {
                const ssize_t n = receive(client, buf, sizeof buf, stopping);
                if (n <= 0) break;
                request.append(buf, n);
                append(buf, n);
                const qsizetype head = request.indexOf("\r\n\r\n");
                const qsizetype length = request.indexOf("Content-Length: ");
                // The target length is set once both the head's end and a Content-Length header
                // are seen: the head's index, plus 4 for CR LF CR LF, plus the declared length.
                // For example, a head ending at 100 with "Content-Length: 50" gives 154. Without
                // such a header, reading goes on until the client closes or the server stops.
                if (want < 0 && head >= 0 && length >= 0)
                    want = head + 4 + request.mid(length + 16, request.indexOf("\r\n", length) - length - 16).toLongLong();
            }
            // A non-empty answer_ is sent exactly as given; otherwise a bodiless HTTP/1.0 reply
            // carries number_ as its status.
            const QByteArray answer = !answer_.isEmpty()
                                          ? answer_
                                          : "HTTP/1.0 " + QByteArray::number(number_) + " Whatever\r\nContent-Length: 0\r\n\r\n";
            ::send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
            ::close(client);
            return;
        }
        }
    }
    void append(const char* data, ssize_t n) {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(data, n);
    }

    Behaviour behaviour_;
    qsizetype number_;
    QByteArray answer_;
    std::mutex mutex_;
    QByteArray received_;
    FakeHttpServer server_;  // last: its thread stops before the rest goes
};
