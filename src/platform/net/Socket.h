#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

// A raw TCP connection worked through events: connectTo() returns at once,
// Connect is signalled from the event loop when the connection is made, and
// Answered once every byte handed to sendData() has been written and the
// peer's first line (an HTTP server's status line) has come back. Failed is
// signalled instead when the connection is refused, reset or closed, or the
// time-out passes, before that. Only the first line is read, and no more
// than FirstLineMax bytes of it; the rest of the reply is discarded.
class Socket : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype FirstLineMax = 1024;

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
    void finishIfAnswered();
    void fail(const QString& reason);

    QTcpSocket socket_;
    QTimer timeout_;
    qint64 unwritten_ = 0;
    bool sending_ = false;  // a connection is under way and its answer not yet in
    QByteArray line_;
    bool lineComplete_ = false;
};
