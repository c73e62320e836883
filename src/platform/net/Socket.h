#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

// A raw TCP connection worked through events: connectTo() returns at once,
// Connect is signalled from the event loop when the connection is made, and
// Answered once every byte handed to sendData() has been written and the
// peer's status line has come back: its first line, or, after interim HTTP
// replies ("HTTP/1.1 100 Continue" and their header lines), the status line
// that follows them. Failed is signalled instead when the connection is
// refused, reset or closed, or the time-out passes, before that. Lines are
// read up to FirstLineMax bytes each (not counting CR LF or LF), interim
// replies up to HeadMax bytes in all; the rest of the reply is discarded.
class Socket : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype FirstLineMax = 1024;
    static constexpr qsizetype HeadMax = 16 * 1024;

    explicit Socket(QObject* parent = nullptr);
    ~Socket() override;

    // Closes any connection held, then starts connecting; the time-out runs
    // from here until the answer has come.
    void connectTo(const QString& remoteHost, int remotePort, int timeoutMs = 60000);
    void sendData(const QByteArray& bytes);
    void close();
    bool isConnected() const;
    // Neither connecting, nor sending, nor awaiting an answer.
    bool isIdle() const;

signals:
    void Connect();
    void Answered(const QByteArray& firstLine);
    void Failed(const QString& reason);

private:
    void readFirstLine();
    void endLine();
    void finishIfAnswered();
    void fail(const QString& reason);

    QTcpSocket socket_;
    QTimer timeout_;
    qint64 unwritten_ = 0;
    bool sending_ = false;  // a connection is under way and its answer not yet in
    QByteArray line_;
    qsizetype headBytes_ = 0;  // read before the status line that decides
    bool inInterim_ = false;   // reading the header lines of an interim reply
    bool answered_ = false;    // line_ holds the status line that decides
};
