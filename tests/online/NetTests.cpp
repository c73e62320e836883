#include "FakeHttpServer.h"
#include "RuntimeError.h"
#include "UrlReader.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Redirects by path: /hop/N goes on to /hop/N-1, /hop/0 answers; /away goes
// to another loopback host, /port to another port of this one, /https to
// https here; /nowhere is a redirect that names no place; /big is a long reply.
FakeHttpServer::Response answer(const QString& path, int port, int otherPort) {
    if (path.startsWith("/hop/")) {
        const int n = path.mid(5).toInt();
        if (n == 0) return {200, "arrived", {}};
        return {302, {}, "Location: /hop/" + QByteArray::number(n - 1) + "\r\n"};
    }
    if (path == "/away") return {302, {}, "Location: http://127.0.0.2:" + QByteArray::number(port) + "/hop/0\r\n"};
    if (path == "/port") return {302, {}, "Location: http://127.0.0.1:" + QByteArray::number(otherPort) + "/hop/0\r\n"};
    if (path == "/https") return {302, {}, "Location: https://127.0.0.1:" + QByteArray::number(port) + "/hop/0\r\n"};
    if (path == "/absolute") return {302, {}, "Location: HTTP://127.0.0.1:" + QByteArray::number(port) + "/hop/0\r\n"};
    if (path == "/nowhere") return {302, "not the page", {}};
    if (path == "/big") return {200, QByteArray(4 * 1024 * 1024, '0'), {}};
    return {404, "missing", {}};
}
}  // namespace

TEST(UrlReaderTest, RepliesAreBoundedAndRedirectsStayOnTheSchemeHostAndPort) {
    FakeHttpServer other(FakeHttpServer::Reply([](const QString&) { return QByteArray("elsewhere"); }));
    int port = 0;
    FakeHttpServer server(
        FakeHttpServer::Responder([&port, &other](const QString& path) { return answer(path, port, other.port()); }));
    port = server.port();
    const QString base = server.baseUrl();

    struct Case { QString path; qsizetype maxBytes; QByteArray body; bool fails; QString says = {}; } cases[] = {
        {"/hop/0", 100, "arrived", false},
        {"/hop/3", 100, "arrived", false},  // a few redirects on the same host
        {"/hop/4", 100, {}, true},          // too many
        {"/away", 100, {}, true},           // another host
        {"/port", 100, {}, true},           // another port of the same host
        {"/https", 100, {}, true},          // another scheme
        {"/absolute", 100, "arrived", false},  // the same place, written out
        {"/nowhere", 100, {}, true, "302"},  // its body is no content
        {"/big", 1024, {}, true},           // longer than allowed
        {"/big", UrlReader::DefaultMaxBytes, {}, true},
        {"/missing", 100, {}, true},
    };
    for (const Case& c : cases) {
        QByteArray body;
        bool failed = false;
        QString said;
        try {
            body = UrlReader::readBytes(base + c.path, 10, c.maxBytes);
        } catch (const RuntimeError& e) {
            failed = e.number() == Err::UrlRead;
            said = e.description();
        }
        EXPECT_EQ(failed, c.fails) << c.path.toStdString();
        EXPECT_TRUE(said.contains(c.says)) << c.path.toStdString() << ": " << said.toStdString();
        EXPECT_EQ(body, c.body) << c.path.toStdString();
    }
    EXPECT_TRUE(server.requests().filter("127.0.0.2").isEmpty());
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST(UrlReaderTest, AWaitCanBeAbandoned) {
    // A server that accepts and never answers within the test.
    FakeHttpServer server(FakeHttpServer::Reply([](const QString&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return QByteArray("late");
    }));
    int calls = 0;
    try {
        UrlReader::readBytes(server.baseUrl() + "/slow", 60, 100, [&] { return ++calls < 5; });
        ADD_FAILURE() << "no stop";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::Cancelled);
    }
    EXPECT_EQ(calls, 5);
}
