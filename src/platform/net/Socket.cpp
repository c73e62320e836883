#include "Socket.h"

Socket::Socket(QObject* parent) : QObject(parent) {
    connect(&socket_, &QTcpSocket::connected, this, &Socket::Connect);
}

Socket::~Socket() { socket_.abort(); }

void Socket::connectTo(const QString& remoteHost, int remotePort) {
    socket_.abort();
    socket_.connectToHost(remoteHost, quint16(remotePort));
}

void Socket::sendData(const QByteArray& bytes) { socket_.write(bytes); }

void Socket::close() { socket_.close(); }

bool Socket::isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
