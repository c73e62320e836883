#include "Socket.h"

Socket::Socket(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    // The reply is never read: keep little of it, and drop what comes.
    socket_.setReadBufferSize(4096);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { socket_.skip(socket_.bytesAvailable()); });
    connect(&socket_, &QTcpSocket::connected, this, &Socket::Connect);
    connect(&socket_, &QTcpSocket::bytesWritten, this, [this](qint64 n) {
        unwritten_ -= n;
        if (sending_ && unwritten_ <= 0) {
            sending_ = false;
            timeout_.stop();
            emit Sent();
        }
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] { fail(socket_.errorString()); });
    connect(&timeout_, &QTimer::timeout, this, [this] { fail(QStringLiteral("The connection timed out")); });
}

Socket::~Socket() {
    sending_ = false;
    socket_.abort();
}

void Socket::connectTo(const QString& remoteHost, int remotePort, int timeoutMs) {
    sending_ = false;
    socket_.abort();
    unwritten_ = 0;
    sending_ = true;
    timeout_.start(timeoutMs);
    socket_.connectToHost(remoteHost, quint16(remotePort));
}

void Socket::sendData(const QByteArray& bytes) {
    unwritten_ += bytes.size();
    socket_.write(bytes);
}

void Socket::close() {
    sending_ = false;
    timeout_.stop();
    socket_.close();
}

bool Socket::isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

void Socket::fail(const QString& reason) {
    timeout_.stop();
    if (!sending_) return;  // a close after everything was written is no failure
    sending_ = false;
    socket_.abort();
    emit Failed(reason);
}
