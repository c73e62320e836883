#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

// A raw TCP connection worked through events: connectTo() returns at once,
// Connect is signalled from the event loop when the connection is made, Sent
// once every byte handed to sendData() has been written, and Failed when the
// connection is refused, reset or times out before that. Whatever the peer
// sends back is discarded.
class Socket : public QObject {
    Q_OBJECT
public:
    explicit Socket(QObject* parent = nullptr);
    ~Socket() override;

    // Closes any connection held, then starts connecting; the time-out runs
    // from here until everything sent has been written.
    void connectTo(const QString& remoteHost, int remotePort, int timeoutMs = 60000);
    void sendData(const QByteArray& bytes);
    void close();
    bool isConnected() const;

signals:
    void Connect();
    void Sent();
    void Failed(const QString& reason);

private:
    void fail(const QString& reason);

    QTcpSocket socket_;
    QTimer timeout_;
    qint64 unwritten_ = 0;
    bool sending_ = false;  // a connection is under way and not all is written
};
