#pragma once
#include "FakeHttpServer.h"
#include "MainWindowFixture.h"
#include "ProgramSettings.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// Points the program at a fake exchange server on 127.0.0.1; the submission
// socket goes to the same port.
inline void PointAt(const QString& home, const QString& base, const QString& submitHost = "127.0.0.1") {
    QFile ini(home + "/Pourwise.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Exchange]\nBaseAddress=" + base.toUtf8() + "\nSubmitHost=" + submitHost.toUtf8() + "\n");
    ini.close();
    ProgramSettings::reload();
}

// The pages of a fake exchange server by path (the query of the listing
// request left off); a page that is not there gets 404.
class FakeExchange {
public:
    FakeExchange()
        : server_(FakeHttpServer::Responder([this](const QString& path) {
              std::unique_lock<std::mutex> lock(mutex_);
              const QString page = path.section('?', 0, 0);
              if (onRequest_) onRequest_(page);
              // A stalled page answers once released, or after five seconds.
              if (page == stalled_) released_.wait_for(lock, std::chrono::seconds(5), [this] { return stalled_.isEmpty(); });
              if (!pages_.contains(page)) return FakeHttpServer::Response{404, "missing", {}};
              return FakeHttpServer::Response{200, pages_.value(page), {}};
          })) {
        set("/SD/CheckInternet.asp", "0");
        set("/SD/PVversion.txt", "Pourwise 1.0");
    }
    ~FakeExchange() { release(); }
    void set(const QString& path, const QByteArray& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        pages_[path] = body;
    }
    void remove(const QString& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        pages_.remove(path);
    }
    // Called, in the server's thread, with the page of every request before it is answered.
    void onRequest(std::function<void(const QString& page)> hook) {
        std::lock_guard<std::mutex> lock(mutex_);
        onRequest_ = std::move(hook);
    }
    // Requests for `path` get no answer until release().
    void stall(const QString& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        stalled_ = path;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stalled_.clear();
        }
        released_.notify_all();
    }
    QString baseUrl() const { return server_.baseUrl(); }
    QStringList requests() { return server_.requests(); }
    // Request lines only ("GET /SD/...").
    QStringList requestLines() {
        QStringList lines;
        for (const QString& r : server_.requests()) lines << r.section("\r\n", 0, 0).section(' ', 0, 1);
        return lines;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    QString stalled_;
    std::function<void(const QString&)> onRequest_;
    QMap<QString, QByteArray> pages_;
    FakeHttpServer server_;
};

// A drink document as the server sends it.
struct DocLine {
    QString amount, type, noAlcohol, substitute;
};
inline QByteArray DrinkXml(const QString& name, const QList<DocLine>& lines, const QString& glass = "5",
                           const QString& directions = "Shake.") {
    QString xml = "<drink><name>" + name + "</name><directions>" + directions + "</directions><glassType>" + glass +
                  "</glassType><ingredients>";
    for (const DocLine& l : lines)
        xml += "<ingredient><amount>" + l.amount + "</amount><type>" + l.type + "</type><noAlcohol>" + l.noAlcohol +
               "</noAlcohol><substitute>" + l.substitute + "</substitute></ingredient>";
    return (xml + "</ingredients></drink>").toUtf8();
}
inline QByteArray Document(const QList<QByteArray>& drinks) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><drinks>" + drinks.join() + "</drinks>";
}

// Runs the event loop until `done`; the minute's bound only keeps a broken
// test from hanging, so no test depends on the machine's speed.
template <class F>
bool WaitFor(F done) {
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
