#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

// A raw TCP connection worked through events: connectTo() returns at once,
// Connect is signalled from the event loop when the connection is made, and
// a connection that cannot be made is dropped without a word.
class Socket : public QObject {
    Q_OBJECT
public:
    explicit Socket(QObject* parent = nullptr);
    ~Socket() override;

    // Closes any connection held, then starts connecting.
    void connectTo(const QString& remoteHost, int remotePort);
    void sendData(const QByteArray& bytes);
    void close();
    bool isConnected() const;

signals:
    void Connect();

private:
    QTcpSocket socket_;
};
